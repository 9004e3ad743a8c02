// SPDX-License-Identifier: MIT

#include "accessibility.h"

#include "bevelpanel.h"
#include "caption.h"
#include "clicklabel.h"
#include "memo.h"
#include "memoaccessible.h"
#include "splitter.h"
#include "tiplist.h"
#include "tiplistaccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>

namespace ui::components {

namespace {

/// A bevelled panel: one that holds no controls shows only its caption, so it reads as that text (the
/// title panel, with its own name as the description once a title is shown); one that holds controls is
/// a pane around them.
class BevelPanelAccessible final : public QAccessibleWidget {
public:
    explicit BevelPanelAccessible(BevelPanel* panel)
        : QAccessibleWidget(panel)
    {
    }

    QAccessible::Role role() const override
    {
        return holdsControls() ? QAccessible::Pane : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override
    {
        const QString caption = shownCaption(panel()->caption());
        if (t == QAccessible::Name && !caption.isEmpty())
            return caption;
        if (t == QAccessible::Description && !caption.isEmpty() && panel()->accessibleDescription().isEmpty())
            return panel()->accessibleName();
        return QAccessibleWidget::text(t);
    }

private:
    BevelPanel* panel() const { return static_cast<BevelPanel*>(widget()); }
    bool holdsControls() const
    {
        return !panel()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
    }
};

/// A label that opens an address when clicked: a link, which assistive technologies can also press.
class LinkLabelAccessible final : public QAccessibleWidget {
public:
    explicit LinkLabelAccessible(ClickLabel* label)
        : QAccessibleWidget(label, QAccessible::Link)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && label()->accessibleName().isEmpty())
            return label()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction() && label()->isEnabled())
            emit label()->clicked();
    }

private:
    ClickLabel* label() const { return static_cast<ClickLabel*>(widget()); }
};

QAccessibleInterface* interfaceFor(const QString& className, QObject* object)
{
    // Asked for each class of the object from the most derived one up, so only the exact classes match.
    if (className == QLatin1String(BevelPanel::staticMetaObject.className()))
        return new BevelPanelAccessible(static_cast<BevelPanel*>(object));
    if (className == QLatin1String(Splitter::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<Splitter*>(object), QAccessible::Splitter);
    if (className == QLatin1String(ClickLabel::staticMetaObject.className()))
        return new LinkLabelAccessible(static_cast<ClickLabel*>(object));
    if (className == QLatin1String(Memo::staticMetaObject.className()))
        return new MemoAccessible(static_cast<Memo*>(object));
    if (className == QLatin1String(TipList::staticMetaObject.className()))
        return new TipListAccessible(static_cast<TipList*>(object));
    // A bevel drawn as a line separates, where Qt would take any frame for a border around something.
    if (className == QLatin1String(QFrame::staticMetaObject.className())) {
        auto* frame = static_cast<QFrame*>(object);
        if (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine)
            return new QAccessibleWidget(frame, QAccessible::Separator);
    }
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    QAccessible::installFactory(interfaceFor);
}

} // namespace ui::components

// SPDX-License-Identifier: MIT

// Writes the benchmark collections: deterministic tip collections and catalogues in the program's own
// format (Windows-1252, CR LF), with two search needles whose occurrences are known.
//
//   varnok-makecollection tips DIR COUNT     Lista.txt, Dati/VNK1.vnk ... and files.txt (the tip paths)
//   varnok-makecollection titles DIR COUNT   Lista.txt only
//   varnok-makecollection text DIR           Dati/VNK1.vnk of 50 KB, VNK2.vnk of 8 MiB, VNK3.vnk short, and
//                                            VNK4.vnk to VNK8.vnk of pathological shapes (see makeText)
//   varnok-makecollection empty DIR          an empty Lista.txt and an empty Dati
//
// Each collection also gets counts.txt: how many tips (or titles) hold each needle. The same seed always
// gives the same bytes, so figures from different runs compare the same files.

#include "needles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Windows-1252 bytes of the accented letters the texts use.
constexpr std::string_view aGrave = "\xE0", eGrave = "\xE8", eAcute = "\xE9", iGrave = "\xEC",
                           oGrave = "\xF2", uGrave = "\xF9", capitalEGrave = "\xC8";

// mt19937_64 gives the same sequence everywhere; the distributions are computed here rather than with
// the standard library's, whose algorithms differ between implementations.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : m_engine(seed)
    {
    }

    double uniform() { return double(m_engine() >> 11) * (1.0 / 9007199254740992.0); }
    std::size_t below(std::size_t n) { return std::size_t(m_engine() % n); }
    bool chance(double p) { return uniform() < p; }
    double normal()
    {
        constexpr double twoPi = 6.283185307179586;
        const double u1 = 1.0 - uniform();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(twoPi * uniform());
    }

private:
    std::mt19937_64 m_engine;
};

// \a text with the frequent needle, set off by spaces, at \a at.
std::string planted(std::string_view text, std::size_t at)
{
    std::string s(text.substr(0, at));
    s += ' ';
    s += bench::frequentNeedlePlanted;
    s += ' ';
    s += text.substr(at);
    return s;
}

const std::vector<std::string>& words()
{
    static const std::vector<std::string> list = {
        "il",
        "la",
        "un",
        "una",
        "che",
        "per",
        "con",
        "del",
        "della",
        "nel",
        "sul",
        "si",
        "non",
        "come",
        "quando",
        "ogni",
        "dopo",
        "prima",
        "anche",
        "solo",
        "programma",
        "funzione",
        "variabile",
        "ciclo",
        "stringa",
        "puntatore",
        "memoria",
        "finestra",
        "pulsante",
        "elenco",
        "file",
        "cartella",
        "riga",
        "colonna",
        "errore",
        "valore",
        "chiamata",
        "compilatore",
        "progetto",
        "modulo",
        "evento",
        "testo",
        "carattere",
        "numero",
        "indice",
        "tabella",
        "campo",
        "record",
        "classe",
        "oggetto",
        "metodo",
        "propriet" + std::string(aGrave),
        "velocit" + std::string(aGrave),
        "perch" + std::string(eAcute),
        "cos" + std::string(iGrave),
        "pi" + std::string(uGrave),
        "per" + std::string(oGrave),
        std::string(eGrave),
        "gi" + std::string(aGrave),
        "funzionalit" + std::string(aGrave),
        "scrivere",
        "leggere",
        "aprire",
        "chiudere",
        "copiare",
        "cercare",
        "usare",
        "trovare",
        "salvare",
        "modificare",
        "ottenere",
        "passare",
        "restituire",
        "controllare",
        "semplice",
        "veloce",
        "utile",
        "corretto",
        "intero",
        "vuoto",
        "nuovo",
        "vecchio",
        "grande",
        "piccolo",
        "primo",
        "ultimo",
        "sistema",
        "utente",
        "schermo",
        "tastiera",
        "mouse",
        "disco",
        "registro",
        "messaggio",
        "codice",
    };
    return list;
}

const std::vector<std::string>& codeLines()
{
    static const std::vector<std::string> list = {
        "procedure TForm1.Button1Click(Sender: TObject);",
        "var",
        "  I: Integer;",
        "  S: string;",
        "begin",
        "  for I := 0 to ListBox1.Items.Count - 1 do",
        "    if Pos('x', ListBox1.Items[I]) > 0 then",
        "      ShowMessage(ListBox1.Items[I]);",
        "  Memo1.Lines.LoadFromFile('dati.txt');",
        "  S := Edit1.Text + ' & ' + IntToStr(I);",
        "end;",
        "int main(int argc, char* argv[])",
        "{",
        "    FILE* f = fopen(\"dati.txt\", \"rb\");",
        "    while (fgets(riga, sizeof riga, f) != NULL)",
        "        conta++;",
        "    fclose(f);",
        "    return 0;",
        "}",
        "  if (a && b) || !c then Exit;",
        "  Result := Copy(S, 6, Length(S) - 5);",
        "  Application.MessageBox('Operazione completata', 'Avviso', MB_OK);",
        "#define MAX_RIGHE 4096",
        "    x = (y << 2) | 0x0F;",
    };
    return list;
}

std::string sentence(Random& random)
{
    const auto& w = words();
    const std::size_t n = 6 + random.below(12);
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        std::string word = w[random.below(w.size())];
        if (i == 0 && word[0] >= 'a' && word[0] <= 'z')
            word[0] = char(word[0] - 32);
        else if (i == 0 && word == eGrave)
            word = capitalEGrave;
        if (i > 0)
            s += (random.chance(0.08) ? ", " : " ");
        s += word;
    }
    s += random.chance(0.1) ? "?" : ".";
    return s;
}

// One line of a tip: a line of prose (one or more sentences), a line of code, or an empty line.
std::string tipLine(Random& random)
{
    const double kind = random.uniform();
    if (kind < 0.10)
        return {};
    if (kind < 0.45)
        return codeLines()[random.below(codeLines().size())];
    std::string line = sentence(random);
    while (line.size() < 60 && random.chance(0.6)) {
        line += ' ';
        line += sentence(random);
    }
    return line;
}

// Tip sizes: log-normal around a mean of about 2 KB, and every 997th tip 50 KB.
std::size_t tipSize(Random& random, std::size_t tipNumber)
{
    if (tipNumber % 997 == 0)
        return 50 * 1024;
    constexpr double sigma = 0.6;
    const double mu = std::log(2048.0) - sigma * sigma / 2;
    const double size = std::exp(mu + sigma * random.normal());
    return std::size_t(std::clamp(size, 120.0, 40000.0));
}

// A tip's text of about \a size bytes, with the frequent needle on a random line when \a withNeedle.
std::string tipText(Random& random, std::size_t size, bool withNeedle)
{
    std::vector<std::string> lines;
    std::size_t total = 0;
    while (total < size) {
        lines.push_back(tipLine(random));
        total += lines.back().size() + 2;
    }
    if (withNeedle) {
        std::string& line = lines[random.below(lines.size())];
        line = planted(line, random.below(line.size() + 1));
    }
    std::string text;
    text.reserve(total + 64);
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string title(Random& random, std::size_t tipNumber, bool withNeedle)
{
    char number[32];
    std::snprintf(number, sizeof number, "%02zu - ", tipNumber);
    std::string t = number;
    const auto& w = words();
    const std::size_t n = 3 + random.below(5);
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0)
            t += random.chance(0.07) ? " & " : " ";
        std::string word = w[random.below(w.size())];
        if (i == 0 && word[0] >= 'a' && word[0] <= 'z')
            word[0] = char(word[0] - 32);
        t += word;
    }
    if (withNeedle)
        t = planted(t, t.size() - random.below(4));
    return t;
}

void writeFile(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

bool hasNeedle(std::string_view text, std::string_view needle)
{
    // Case-blind for A to Z only, as the program matches.
    auto fold = [](std::string_view s) {
        std::string f(s);
        for (char& c : f)
            if (c >= 'A' && c <= 'Z')
                c = char(c + 32);
        return f;
    };
    return fold(text).find(fold(needle)) != std::string::npos;
}

void writeCounts(const fs::path& dir, std::size_t count, std::size_t frequent, std::size_t nowhere)
{
    std::string counts = "count " + std::to_string(count) + "\n";
    counts += "frequent " + std::to_string(frequent) + "\n";
    counts += "nowhere " + std::to_string(nowhere) + "\n";
    writeFile(dir / "counts.txt", counts);
}

void makeTitles(const fs::path& dir, std::size_t count, std::uint64_t seed, std::size_t& frequent,
                std::size_t& nowhere)
{
    Random random(seed);
    std::string list;
    for (std::size_t n = 1; n <= count; ++n) {
        const std::string t = title(random, n, random.chance(0.1));
        frequent += hasNeedle(t, bench::frequentNeedle);
        nowhere += hasNeedle(t, bench::nowhereNeedle);
        list += t;
        list += "\r\n";
    }
    writeFile(dir / "Lista.txt", list);
}

void makeTips(const fs::path& dir, std::size_t count)
{
    fs::create_directories(dir / "Dati");
    std::size_t titleHits = 0, titleNowhere = 0;
    makeTitles(dir, count, 7, titleHits, titleNowhere);
    Random random(2024);
    std::size_t frequent = 0, nowhere = 0;
    std::string files;
    for (std::size_t n = 1; n <= count; ++n) {
        const std::size_t size = tipSize(random, n);
        const std::string text = tipText(random, size, random.chance(0.1));
        frequent += hasNeedle(text, bench::frequentNeedle);
        nowhere += hasNeedle(text, bench::nowhereNeedle);
        const std::string name = "Dati/VNK" + std::to_string(n) + ".vnk";
        writeFile(dir / name, text);
        files += name + "\n";
    }
    writeFile(dir / "files.txt", files);
    if (nowhere != 0)
        throw std::runtime_error("the needle meant to occur nowhere occurs in a tip");
    writeCounts(dir, count, frequent, nowhere);
}

void makeCatalogue(const fs::path& dir, std::size_t count)
{
    fs::create_directories(dir);
    std::size_t frequent = 0, nowhere = 0;
    makeTitles(dir, count, 11, frequent, nowhere);
    if (nowhere != 0)
        throw std::runtime_error("the needle meant to occur nowhere occurs in a title");
    writeCounts(dir, count, frequent, nowhere);
}

// A text of exactly \a size bytes made of whole lines, for the text view's cases.
std::string textOfSize(Random& random, std::size_t size)
{
    std::string text;
    text.reserve(size + 256);
    while (text.size() < size) {
        text += tipLine(random);
        text += "\r\n";
    }
    text.resize(size - 2);
    text += "\r\n";
    return text;
}

void makeText(const fs::path& dir)
{
    fs::create_directories(dir / "Dati");
    Random random(50);
    writeFile(dir / "Lista.txt",
              "01 - Tip di 50 KB\r\n02 - Tip di 8 MiB\r\n03 - Tip breve\r\n"
              "04 - Una riga di 8 MiB\r\n05 - 8 MiB di CR\r\n06 - 8 MiB di tabulazioni\r\n"
              "07 - Una lettera con 4 milioni di accenti\r\n08 - 2 milioni di righe vuote\r\n");
    const std::size_t capacity = 8 * 1024 * 1024;
    writeFile(dir / "Dati/VNK1.vnk", textOfSize(random, 50 * 1024));
    writeFile(dir / "Dati/VNK2.vnk", textOfSize(random, capacity));
    writeFile(dir / "Dati/VNK3.vnk", "Ciao.\r\n");
    // Shapes that a text view laying out the whole text can't take: one line, millions of lines, tabs
    // everywhere, one cluster of millions of characters (U+0301 in UTF-8), each within the capacity.
    std::string line;
    while (line.size() < capacity)
        line += tipLine(random) + ' ';
    line.resize(capacity);
    writeFile(dir / "Dati/VNK4.vnk", line);
    writeFile(dir / "Dati/VNK5.vnk", std::string(capacity, '\r'));
    writeFile(dir / "Dati/VNK6.vnk", std::string(capacity, '\t'));
    std::string accents = "e";
    for (int i = 0; i < 4000000; ++i)
        accents += "\xcc\x81";
    writeFile(dir / "Dati/VNK7.vnk", accents);
    std::string emptyLines;
    for (int i = 0; i < 2000000; ++i)
        emptyLines += "\r\n";
    writeFile(dir / "Dati/VNK8.vnk", emptyLines);
    writeCounts(dir, 8, 0, 0);
}

void makeEmpty(const fs::path& dir)
{
    fs::create_directories(dir / "Dati");
    writeFile(dir / "Lista.txt", "");
    writeCounts(dir, 0, 0, 0);
}

int usage()
{
    std::cerr << "usage: varnok-makecollection tips|titles DIR COUNT | text|empty DIR\n";
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
        return usage();
    const std::string_view kind = argv[1];
    const fs::path dir = argv[2];
    try {
        if ((kind == "tips" || kind == "titles") && argc == 4) {
            const std::size_t count = std::strtoull(argv[3], nullptr, 10);
            if (count == 0)
                return usage();
            kind == "tips" ? makeTips(dir, count) : makeCatalogue(dir, count);
        } else if (kind == "text" && argc == 3) {
            makeText(dir);
        } else if (kind == "empty" && argc == 3) {
            makeEmpty(dir);
        } else {
            return usage();
        }
    } catch (const std::exception& e) {
        std::cerr << "varnok-makecollection: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

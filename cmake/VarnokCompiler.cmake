# SPDX-License-Identifier: MIT

# Warnings for the project's own targets; strictness behind named options.
function(varnok_target_defaults target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${VARNOK_WERROR}>:/WX>)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<BOOL:${VARNOK_WERROR}>:-Werror>)
    endif()
endfunction()

if(VARNOK_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Hardening for the optimised builds, which are the ones shipped: the C library's checked variants of
# its buffer functions, stack canaries, and relocations resolved at start and then made read-only.
# Sanitizer and fuzzing builds go without: their own checks are stronger, and fortified functions would
# hide accesses from them. `-z relro` and `-z now` are ELF linker options, which Windows programs lack.
if(NOT MSVC AND NOT VARNOK_SANITIZE AND NOT VARNOK_FUZZ)
    set(varnok_optimised $<CONFIG:Release,RelWithDebInfo>)
    # Undefined first, as some compilers define their own level and a second definition would warn.
    add_compile_options("$<${varnok_optimised}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2;-fstack-protector-strong>")
    if(WIN32)
        # MinGW's canary and checked functions live in libssp, which the compiler links when told.
        add_link_options("$<${varnok_optimised}:-fstack-protector-strong>")
    elseif(NOT APPLE)
        add_link_options("$<${varnok_optimised}:LINKER:-z,relro;LINKER:-z,now>")
    endif()
endif()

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

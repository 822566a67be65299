# Byte arithmetic is where narrowing and sign conversions bite, so they are warnings for all project code.
function(varnel_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Wnon-virtual-dtor)
endfunction()

# The compiler settings every target of the project is built with.
#
# sorvanto_target_settings(TARGET) gives TARGET the house warnings and the Qt
# hygiene defines. With SORVANTO_WERROR (./test sets it; on by default when
# the environment has CI=true) a warning fails the build.

if("$ENV{CI}" STREQUAL "true")
  set(werror_default ON)
else()
  set(werror_default OFF)
endif()
option(SORVANTO_WERROR "Treat compiler warnings as errors" ${werror_default})

# -Wconversion stays without -Wsign-conversion: positions and counts are int,
# as the catalog's positions are, and every container index would need a cast.
# Clang's -Wconversion includes the sign warnings; gcc's does not.
set(SORVANTO_WARNINGS
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wunused
    -Woverloaded-virtual -Wconversion -Wno-sign-conversion)

# Catalog text is CP932 bytes: a const char * must never become a QString
# unnoticed (QT_NO_CAST_FROM_ASCII), nor a QString a const char *.
set(SORVANTO_QT_DEFINES
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY QT_NO_KEYWORDS
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER
    QT_NO_FOREACH QT_NO_JAVA_STYLE_ITERATORS QT_DISABLE_DEPRECATED_BEFORE=0x060400)

function(sorvanto_target_settings target)
  target_compile_options(${target} PRIVATE ${SORVANTO_WARNINGS})
  if(SORVANTO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE ${SORVANTO_QT_DEFINES})
endfunction()

# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The compiler settings every target of the project is built with.
#
# sorvanto_target_settings(TARGET) gives TARGET the house warnings, the Qt
# hygiene defines and, outside the sanitizer builds, the hardening and
# reproducibility flags of a Debian package. With SORVANTO_WERROR (./test
# sets it; on by default when the environment has CI=true) a warning fails
# the build.

if("$ENV{CI}" STREQUAL "true")
  set(werror_default ON)
else()
  set(werror_default OFF)
endif()
option(SORVANTO_WERROR "Treat compiler warnings as errors" ${werror_default})

# -Wconversion stays without -Wsign-conversion: positions and counts are int,
# as the catalog's positions are, and every container index would need a cast.
# Clang's -Wconversion includes the sign warnings; gcc's does not. Clang's
# -Wshadow leaves out what gcc's includes (constructor parameters and lambda
# parameters shadowing a name outside): -Wshadow-all brings them back.
set(SORVANTO_WARNINGS
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wunused
    -Woverloaded-virtual -Wconversion -Wno-sign-conversion $<$<CXX_COMPILER_ID:Clang>:-Wshadow-all>)

# Catalog text is CP932 bytes: a const char * must never become a QString
# unnoticed (QT_NO_CAST_FROM_ASCII), nor a QString a const char *.
set(SORVANTO_QT_DEFINES
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY QT_NO_KEYWORDS
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER
    QT_NO_FOREACH QT_NO_JAVA_STYLE_ITERATORS QT_DISABLE_DEPRECATED_BEFORE=0x060400)

# Every program we ship is built as Debian builds packages: the flags of
# dpkg-buildflags with hardening=+all (stack protector, fortified calls,
# format checks, read-only relocations bound at start, PIE), the stack clash
# and control flow protection of later Debian releases, and the build's
# folders mapped to fixed names, so that no path of the build machine is in
# a binary and two builds in two folders give the same bytes. The sanitizer
# builds go without: they check, they are not shipped.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
if(NOT SORVANTO_SANITIZE)
  # The source's map first: the build folder may lie inside it, and the last
  # matching map wins.
  set(SORVANTO_HARDENING
      -fstack-protector-strong -fstack-clash-protection -fcf-protection -Wformat -Werror=format-security
      -Wdate-time "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=." "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
  # _FORTIFY_SOURCE checks what the optimiser sees; glibc warns without it.
  set(SORVANTO_HARDENING_DEFINES $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  set(SORVANTO_HARDENING_LINK -Wl,-z,relro -Wl,-z,now)
endif()

function(sorvanto_target_settings target)
  target_compile_options(${target} PRIVATE ${SORVANTO_WARNINGS})
  if(SORVANTO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE ${SORVANTO_QT_DEFINES} ${SORVANTO_HARDENING_DEFINES})
  target_compile_options(${target} PRIVATE ${SORVANTO_HARDENING})
  target_link_options(${target} PRIVATE ${SORVANTO_HARDENING_LINK})
endfunction()

/* The browser build uses SDL's headers for their types and key codes only (no SDL library is
   linked): the few facts of the platform they ask for. */
#pragma once
#define HAVE_STDARG_H 1
#define HAVE_STDDEF_H 1
#define HAVE_STDINT_H 1
#define HAVE_STDIO_H 1
#define HAVE_STDLIB_H 1
#define HAVE_STRING_H 1
#define HAVE_INTTYPES_H 1
#define HAVE_LIMITS_H 1
#define HAVE_MATH_H 1
#define HAVE_CTYPE_H 1
#define SIZEOF_VOIDP 4

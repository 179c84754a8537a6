// Everything of the syntax tree in one include: the nodes, their parsers
// and printers, the attribute-argument reader and string-literal contents.
#pragma once

#include "syntax/attr.h"
#include "syntax/derive_input.h"
#include "syntax/expr.h"
#include "syntax/generics.h"
#include "syntax/lifetime.h"
#include "syntax/lit_str.h"
#include "syntax/macro.h"
#include "syntax/nested_meta.h"
#include "syntax/parse.h"
#include "syntax/path.h"
#include "syntax/type.h"
#include "syntax/visibility.h"

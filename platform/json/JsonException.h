#pragma once
// Error kinds of the JSON layer.
//  - JsonParseException: the input is not what the reader accepts (malformed JSON, a value of the wrong kind, a
//    date text in no accepted form, a number outside its member's range, nesting deeper than the bound).
//    Derives from Sys::FormatException, so a caller that handles bad formats in general catches it too.
//  - FormatterNotRegisteredException: no resolver of the chain has a formatter for a type that must be written
//    or read.
//  - JsonSerializationException: a value that JSON cannot express (NaN, an infinity) was given to the writer;
//    a fault of the caller, not of any input.

#include "platform/core/Exception.h"

namespace Json {

SYS_DECLARE_EXCEPTION(JsonParseException, Sys::FormatException)
SYS_DECLARE_EXCEPTION(FormatterNotRegisteredException, Sys::InvalidOperationException)
SYS_DECLARE_EXCEPTION(JsonSerializationException, Sys::ArgumentException)

}  // namespace Json

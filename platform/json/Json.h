#pragma once
// The JSON layer in one include: reader, writer, formatters, resolvers, model field tables.

#include "platform/json/BuiltinFormatters.h"
#include "platform/json/Formatter.h"
#include "platform/json/JsonException.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonSerializer.h"
#include "platform/json/JsonWriter.h"
#include "platform/json/ObjectFormatter.h"

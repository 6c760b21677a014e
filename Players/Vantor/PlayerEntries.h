#pragma once
// Tables of a library's entry points, each written once as a list macro X(name): the table has
// one pointer per name, typed by the library's own declaration, and the binding resolves them in
// the list's order. A .cpp that binds names its table g_api.
#include "Players/Vantor/PlayerLibrary.h"

#define KV_ENTRY_FIELD(name) decltype(&::name) name = nullptr;
#define KV_ENTRY_POINT(name) ::NOVU::TRIVO::PLAY::EntryPoint{#name, &g_api.name, sizeof g_api.name},

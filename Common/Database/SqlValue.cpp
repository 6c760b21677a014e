/*
 * Each constructor sets the type tag together with the one field it governs; a null pointer keeps
 * the default Null.
 */
#include "Common/Database/SqlValue.h"

#include <utility>

SqlValue::SqlValue(const char* text) {
    if (text == nullptr) return;
    type_ = Type::Text;
    text_ = text;
}

SqlValue::SqlValue(std::string text) : type_(Type::Text), text_(std::move(text)) {}

SqlValue::SqlValue(long long value) : type_(Type::Integer), integer_(value) {}

SqlValue::SqlValue(double value) : type_(Type::Real), real_(value) {}

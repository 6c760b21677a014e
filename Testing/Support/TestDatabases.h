#pragma once
// The pristine database files the build makes from their creation scripts for the tests; a
// program that copies them names them with kv_use_test_databases, so that they are made first.
#include <string>

#include "Testing/Support/TempFolder.h"

namespace kvtest {

// A fresh copy of the pristine <name> inside folder; the path of the copy.
std::string CopyTemplateDatabase(const TempFolder& folder, const std::string& name);

}  // namespace kvtest

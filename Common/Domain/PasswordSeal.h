#pragma once
// Passwords kept for the automatic login rest sealed (libsodium secretbox) under a random
// key of this user, kept in a file of mode 0600 in the user's configuration folder. A
// stored value without the seal's prefix is a plain legacy password and passes through.
#include <string>

// The empty password stays empty. False (stored untouched) when no key can be made or read.
bool SealPassword(const char* plain, std::string& stored);
// False (plain untouched) for a sealed value that is damaged, was sealed under another key,
// or whose key is missing.
bool UnsealPassword(const std::string& stored, std::string& plain);
// Where the key lives; empty when the user has no configuration folder.
std::string PasswordKeyFilePath();

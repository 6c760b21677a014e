#pragma once
// The setting ids that window code passes to GetCavel and SetCavel, and their keys.

// The key of a setting id; ids 9 and 25, negative ids and ids above 35 all name "IsUseSSL".
const char* GetCavelKey(int id);

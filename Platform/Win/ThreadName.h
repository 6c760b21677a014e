#pragma once
// A name for the calling thread, as ps, top and perf show it: with hundreds of threads in the
// process, a profile or a task list is read by what each thread does.
#include <pthread.h>

// Linux keeps 15 characters; a longer name is cut to them.
inline void NameThisThread(const char* name) {
    char cut[16] = {};
    for (int i = 0; i < 15 && name[i] != '\0'; ++i) cut[i] = name[i];
    pthread_setname_np(pthread_self(), cut);
}

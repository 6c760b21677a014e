// Holds the tree's shared precompiled header (cmake/KvPch.cmake); it has no code of its own.

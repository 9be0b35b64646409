// Builds the program tests' precompiled header; no code of its own.

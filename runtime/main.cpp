// The program's entry point.
#include "runtime/program.h"

int main(int argc, char** argv) { runtime::runProgram(argc, argv); }

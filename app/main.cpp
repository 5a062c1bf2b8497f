/*
 * Hands the arguments and standard streams to runMain and returns its result as the exit status.
 */
#include <iostream>

#include "app/runner.h"

int main(int argc, char** argv) { return mb::app::runMain(argc, argv, std::cout, std::cerr); }

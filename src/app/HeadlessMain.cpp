#include "app/HeadlessRun.hpp"

// Stand-alone headless front end until the main binary takes --headless.
int main(int _argc, char** _argv) { return game::RunHeadless(_argc, _argv); }

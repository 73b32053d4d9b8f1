// The game's executable: the headless runner for now.

#include "app/Runner.h"

int main(int argc, char** argv) { return app::runMain(argc, argv); }

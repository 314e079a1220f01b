/*
 * Parses the options, prints the help when asked, and otherwise hands over to the headless or the
 * windowed host.
 */
#include <iostream>

#include "host/headless/driver.h"
#include "host/options.h"
#include "host/sdl/sdl_host.h"

int main(int argc, char** argv) {
  auto options = host::parseOptions(argc, argv);
  if (!options) return 2;
  if (options->help) {
    host::printHelp(std::cout);
    return 0;
  }
  if (options->headless) return host::runHeadless(*options);
  return host::runWindowed(*options);
}

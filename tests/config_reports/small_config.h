// The small configuration the report tests print: a few active and inactive slots of several
// kinds, co-sysops, a JAM and a Hudson area, door strings, and an external program of each
// schedule. Everything not named here keeps the values of a newly created KIVO.CFG.
#pragma once

#include "tools/config_builder.h"

namespace kivo::test {

ConfigBuilder SmallConfig();

}  // namespace kivo::test

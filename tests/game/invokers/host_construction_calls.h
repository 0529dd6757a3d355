#pragma once

// The host methods a CityBuilder's construction calls, in their order: tests of the bridge and of the
// runner's in-process host expect them before anything else a game asks.

#include <string>
#include <vector>

namespace Lumora::Testing {

inline const std::vector<std::string> HostConstructionCalls{"getLevel",
                                                            "getSoftCurrency",
                                                            "getHardCurrency",
                                                            "getOutOfMovesPrice",
                                                            "getOutOfMovesCurrency",
                                                            "getLanguage",
                                                            "getLocalizedEventName",
                                                            "getLevel",
                                                            "getSoftCurrency",
                                                            "getHardCurrency",
                                                            "getShovelPowerUpCount",
                                                            "getRakePowerUpCount",
                                                            "getGlovesPowerUpCount"};

} // namespace Lumora::Testing

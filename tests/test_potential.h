// The effective potential written out again in long double, for answers found independently of model/:
// M1 at -mu and M2 at 1 - mu for the mass fraction mu, unsoftened unless soft is given (the model's eps).
#pragma once
#include <cmath>

inline long double upot(long double mu, long double x, long double y, long double soft = 0) {
    const long double r1 = std::sqrt((x + mu) * (x + mu) + y * y + soft);
    const long double r2 = std::sqrt((x - 1 + mu) * (x - 1 + mu) + y * y + soft);
    return -(1 - mu) / r1 - mu / r2 - (x * x + y * y) / 2;
}

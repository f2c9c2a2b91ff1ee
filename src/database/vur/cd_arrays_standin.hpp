#pragma once
// Element access to CD arrays as the flush uses it.
#include "database/vur/cd_arrays.hpp"

/*
 * Declares the two migration lists, one per schema part.
 */
#pragma once

#include <vector>

#include "db/Schema.h"

namespace tessarin::db::migrations {

const std::vector<Migration>& System();
const std::vector<Migration>& Account();

}  // namespace tessarin::db::migrations

#include "tessarin.h"

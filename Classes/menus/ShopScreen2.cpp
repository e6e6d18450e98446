#include "menus/ShopScreen2.h"

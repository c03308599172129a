#include "app/home/banner/HomeBannerItem.h"

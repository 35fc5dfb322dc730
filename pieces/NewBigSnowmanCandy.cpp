/*
 * Passes the big snowman's kind to the base class, whose burst it reuses.
 */
#include "pieces/NewBigSnowmanCandy.h"

NewBigSnowmanCandy::NewBigSnowmanCandy() : NewSnowmanCandy(CandyType::CandyType_NewBigSnowman) {}

/*
 * Frees the three Spine objects that a payload owns and nulls each pointer, so a repeated Clear
 * deletes only nulls.
 */
#include "Graphics/SpineData.h"

#include "Platform/Spine/AnimationStateData.h"
#include "Platform/Spine/Atlas.h"
#include "Platform/Spine/SkeletonData.h"

SpineData::~SpineData()
{
    Clear();
}

void SpineData::Clear()
{
    delete mSkeletonData;
    mSkeletonData = nullptr;
    delete mAtlas;
    mAtlas = nullptr;
    delete mAnimationStateData;
    mAnimationStateData = nullptr;
}

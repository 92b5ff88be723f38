// The public header of the skeletal animation module: rig data, posed skeletons, animation
// state with tracks, and the components that put them on scene objects.
#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationState.h"
#include "platform/animation/AttachmentData.h"
#include "platform/animation/Skeleton.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/animation/SkeletonBoneFollower.h"
#include "platform/animation/SkeletonData.h"
#include "platform/animation/SkeletonGraphic.h"
#include "platform/animation/SkeletonHitArea.h"
#include "platform/animation/TrackEntry.h"

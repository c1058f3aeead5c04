// Every render component in one include: camera and light, mesh, sprite and text renderers,
// particle bursts and trails.
#pragma once

#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"

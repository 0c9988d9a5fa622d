#pragma once

// The custom shader pipelines for atomics and world sectors. Nothing is ever drawn through them, so
// only their lifetime is kept: the first Create makes them, the matching last Destroy ends them.
bool CreateShaderPipelines();
bool DestroyShaderPipelines();
bool AreShaderPipelinesAlive();

// The shader versions of the device, major in the high byte and minor in the low byte.
int GetVertexShaderVersion();
int GetPixelShaderVersion();

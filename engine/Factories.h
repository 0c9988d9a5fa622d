/*
 * Gives each kind of object that is created by name a registry of its own, joining Factory's map
 * from name to create function with Singleton's one shared instance. The bodies are empty because
 * the two bases do the work. The product classes are only declared, so including this pulls in
 * none of their headers.
 */
#pragma once

#include "engine/Factory.h"
#include "engine/Singleton.h"

class Action;
class CameraControl;
class PositionEditorProxy;
class GameElement;
class GameState;
class RenderObject;
class SampleLoader;
class SampleStream;

// The registries of the classes that are created by name.
class GameStateFactory : public Factory<GameState>, public Singleton<GameStateFactory>
{
};
class GameElementFactory : public Factory<GameElement>, public Singleton<GameElementFactory>
{
};
class RenderObjectFactory : public Factory<RenderObject>, public Singleton<RenderObjectFactory>
{
};
class CameraControlFactory : public Factory<CameraControl>, public Singleton<CameraControlFactory>
{
};
class ActionFactory : public Factory<Action>, public Singleton<ActionFactory>
{
};
class SampleLoaderFactory : public Factory<SampleLoader>, public Singleton<SampleLoaderFactory>
{
};
class SampleStreamFactory : public Factory<SampleStream>, public Singleton<SampleStreamFactory>
{
};
class EditorProxyFactory : public Factory<PositionEditorProxy>, public Singleton<EditorProxyFactory>
{
};

#pragma once

class Clump;
class GameElement;
class RigidBody;

// The body of a prop: a convex hull of the mass (50 for the static props) around the vertices of every atomic of the
// clump, at the origin, owned by the element (property 8448) on the element layer 21 and not yet in the world. A model
// whose points span no volume (the placeholder of an unreadable file, a flat model) gets a small box at the
// points' centre instead, so that every prop has a body that bullets can find.
RigidBody* CreatePropBody(Clump* clump, GameElement* owner, float mass = 50.0f);

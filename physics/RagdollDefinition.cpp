/*
 * Keeps one ragdoll description and its convex shapes in two file-level variables that the callers
 * share. Loading clears both, parses the ini file, lists its objects and turns the point file of
 * each used body into a hull, stored under the shortened body name. Later callers read the ini
 * through GetRagdollDefinition and borrow hulls through FindRagdollShape. Unloading gives up the
 * shape references, so a borrowed pointer should not outlive the loaded description unless its
 * user takes a reference.
 */
#include "physics/RagdollDefinition.h"

#include "engine/Debug.h"
#include "engine/File.h"
#include "engine/FileSystem.h"
#include "engine/Globals.h"
#include "physics/IniFile.h"
#include "platform/phys/ConvexHullShape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

namespace
{

constexpr int POINT_LINE_SIZE = 200;
constexpr float POINT_SHAPE_RADIUS = 0.01f;
constexpr int MAX_OBJECTS = 1000; // a damaged count would otherwise walk (and add) billions of keys
const char* const BODY_PREFIX = "DisplayRagdoll";
const char* const DISPLAY = "Display";

std::unique_ptr<IniFile> definition;
// Holds one reference on each shape and no null entries, which UnloadRagdollDefinition relies on
// when it releases them.
std::map<String, phys::Shape*> shapes;

// A hull of the file's points. A file that ends early gives the points it holds.
phys::Shape* ReadPointFile(const String& fileName)
{
    File* file = FileSystem::Instance()->OpenReadText(fileName.c_str());
    if (!file) {
        DebugError("ragdoll: cannot open point file %s\n", fileName.c_str());
        return nullptr;
    }
    char line[POINT_LINE_SIZE];
    int count = 0;
    if (!file->gets(line, POINT_LINE_SIZE) || sscanf(line, "%d", &count) != 1 || count <= 0) {
        DebugError("ragdoll: point file %s holds no points\n", fileName.c_str());
        FileSystem::Instance()->Close(file);
        return nullptr;
    }
    std::vector<phys::Vector4> points;
    bool finite = true;
    // The size is tested before gets, so nothing past the announced points is read. A line without
    // three numbers is skipped and not counted: with a count of 4, a blank line between the points
    // does no harm.
    while (finite && int(points.size()) < count && file->gets(line, POINT_LINE_SIZE)) {
        phys::Vector4 point;
        if (sscanf(line, "%f %f %f", &point.x, &point.y, &point.z) == 3) {
            finite = std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
            points.push_back(point);
        }
    }
    FileSystem::Instance()->Close(file);
    if (!finite) {
        DebugError("ragdoll: point file %s holds a value that is not a finite number\n", fileName.c_str());
        return nullptr;
    }
    if (int(points.size()) < count)
        DebugWarning("ragdoll: point file %s holds %d of its %d points\n", fileName.c_str(), int(points.size()), count);
    phys::Shape* shape = phys::ConvexHullShape::Create(points, POINT_SHAPE_RADIUS);
    if (!shape)
        DebugError("ragdoll: the points of %s span no volume\n", fileName.c_str());
    return shape;
}

} // namespace

bool RagdollObject::IsUsedBody() const
{
    return type == "RigidBody" && name.StartsWith(BODY_PREFIX);
}

String RagdollObject::GetBodyName() const
{
    String bodyName = name;
    // The search resumes where the text was cut, so a match that forms across a cut stays:
    // DisDisplayplay ends as Display.
    for (size_t at = bodyName.find(DISPLAY); at != String::npos; at = bodyName.find(DISPLAY, at))
        bodyName.erase(at, strlen(DISPLAY));
    return bodyName;
}

void LoadRagdollDefinition()
{
    UnloadRagdollDefinition();
    String path = projectPath + "Ragdoll\\Ragdoll.ini";
    definition = std::make_unique<IniFile>();
    // A failed load is logged but does not end the function. The IniFile object stays, so
    // GetRagdollDefinition is not null afterwards.
    if (definition->Load(path.c_str()) != 0) {
        DebugError("ragdoll: cannot open %s\n", path.c_str());
    }
    String section, key;
    if (definition->FindNonFiniteNumber(section, key)) {
        // Refused whole: the level goes on as without a description.
        DebugError("ragdoll: %s: [%s] %s is not a finite number\n", path.c_str(), section.c_str(), key.c_str());
        definition = std::make_unique<IniFile>();
        return;
    }
    const std::vector<RagdollObject> objects = ListRagdollObjects(*definition);
    if (std::none_of(objects.begin(), objects.end(), [](const RagdollObject& o) { return o.IsUsedBody(); })) {
        DebugError("ragdoll: %s describes no bodies\n", path.c_str());
    }
    for (const RagdollObject& object : objects) {
        if (!object.IsUsedBody())
            continue;
        String bodyName = object.GetBodyName();
        // Two sections can shrink to the same body name. The first whose file gives a hull wins;
        // overwriting its entry would lose the reference held on it.
        if (shapes.count(bodyName))
            continue;
        if (phys::Shape* shape = ReadPointFile(projectPath + "ragdoll\\" + object.name + ".tk"))
            shapes[bodyName] = shape;
    }
}

void UnloadRagdollDefinition()
{
    definition.reset();
    for (auto& [name, shape] : shapes)
        shape->RemoveReference();
    shapes.clear();
}

IniFile* GetRagdollDefinition()
{
    return definition.get();
}

std::vector<RagdollObject> ListRagdollObjects(IniFile& ini)
{
    std::vector<RagdollObject> objects;
    int count = ini.GetInt("General", "NumberOfObjects");
    if (count > MAX_OBJECTS) {
        DebugWarning("ragdoll: %d objects, reading the first %d\n", count, MAX_OBJECTS);
        count = MAX_OBJECTS;
    }
    char key[32];
    // Object keys count from 1, and a count of zero or less gives an empty list.
    for (int k = 1; k <= count; ++k) {
        RagdollObject object;
        snprintf(key, sizeof(key), "Object%dType", k);
        object.type = ini.GetString("General", key);
        snprintf(key, sizeof(key), "Object%dName", k);
        object.name = ini.GetString("General", key);
        objects.push_back(object);
    }
    return objects;
}

phys::Shape* FindRagdollShape(const String& bodyName)
{
    // find adds no entry for an unknown name. operator[] would store a null that the release loop
    // in UnloadRagdollDefinition dereferences.
    auto found = shapes.find(bodyName);
    return found == shapes.end() ? nullptr : found->second;
}

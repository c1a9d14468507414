/*
 * Checks that registered classes can be read and called by name. LocateField turns a path into a
 * type and an address, WriteField turns the value there into JSON, and FindOperation gives a call
 * that takes its argument as text. The names come from the Describe functions, and the fixture
 * registers the classes before a test looks them up. Access to an object goes through info.self(),
 * which matters once a base class does not sit at the start of the object.
 */
#include "platform/core/Registry.h"
#include "platform/core/detail/FieldJson.h"
#include "tests/support/SceneTest.h"

namespace bg::test {
namespace {

struct Countdown {
    Ref<SceneObject> display;
    std::vector<int> steps;
    static void Describe(RecordBuilder<Countdown>& r) {
        // The first registered name differs from its C++ member; paths have to use the registered
        // one.
        r.Field("_CountdownDisplay", &Countdown::display).Field("steps", &Countdown::steps);
    }
};

class Menu : public Behaviour {
public:
    // Static, so its value outlives a test: set it before relying on it.
    static inline int levelNo = 0;
    Countdown _LoadingAdStuff;
    std::vector<std::string> calls;
    void Play() { calls.push_back("Play"); }
    void Select(const std::string& what) { calls.push_back("Select " + what); }
    void ShowBanner(int index) { calls.push_back("ShowBanner " + std::to_string(index)); }

    static void Describe(ClassBuilder<Menu>& c) {
        c.Static("levelNo", &levelNo)
            .Field("_LoadingAdStuff", &Menu::_LoadingAdStuff)
            .Operation("Play", &Menu::Play)
            .Operation("Select", &Menu::Select)
            .Operation("ShowBanner", &Menu::ShowBanner);
    }
};

// A class whose registered base does not sit at offset 0.
struct Padding {
    // Makes Padding polymorphic. Common ABIs put the first base with virtual functions at offset
    // 0, so without this Menu could end up there and the test would prove nothing.
    virtual ~Padding() = default;
    double pad[3] = {};
};
class Derived : public Padding, public Menu {
public:
    int extra = 7;
    static void Describe(ClassBuilder<Derived>& c) { c.Base<Menu>().Field("extra", &Derived::extra); }
};

class RegistryTest : public SceneTest {
protected:
    RegistryTest() {
        Registry::Global().Add<Menu>("MenuForTest");
        Registry::Global().Add<Derived>("DerivedForTest");
    }
};

TEST_F(RegistryTest, PathsReachStaticsNestedRecordsAndListItems) {
    const ClassInfo& info = *Registry::Global().Find("MenuForTest");
    Menu& m = Create("Menu").AddComponent<Menu>();
    m._LoadingAdStuff.steps = {5, 4, 3};
    void* self = info.self(&m);

    FieldLocation at = LocateField(info, self, "_LoadingAdStuff.steps[2]");
    EXPECT_EQ(WriteField(*at.type, at.address), 3);
    // A static has an address of its own, so the path resolves without an object.
    at = LocateField(info, nullptr, "levelNo");
    // Set after the location was taken, which shows that the address leads to the live variable
    // and not to a copy.
    Menu::levelNo = 4;
    EXPECT_EQ(WriteField(*at.type, at.address), 4);

    // In order: an unknown name, index 3 in a list of three, an unknown record member, a member of
    // a plain int, and an index with no field before it.
    for (const char* bad :
         {"nothing", "_LoadingAdStuff.steps[3]", "_LoadingAdStuff.nothing", "levelNo.x", "[0]"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(LocateField(info, self, bad), FieldError);
    }
}

TEST_F(RegistryTest, OperationsTakeNoArgumentOrTheSelectionString) {
    const ClassInfo& info = *Registry::Global().Find("MenuForTest");
    Menu& m = Create("Menu").AddComponent<Menu>();
    info.FindOperation("Play")->call(info.self(&m), "");
    info.FindOperation("Select")->call(info.self(&m), "Level3");
    EXPECT_EQ(m.calls, (std::vector<std::string>{"Play", "Select Level3"}));
    // The text is converted to the int parameter, so "2" arrives as 2, while text that is no
    // number throws.
    info.FindOperation("ShowBanner")->call(info.self(&m), "2");
    EXPECT_EQ(m.calls.back(), "ShowBanner 2");
    EXPECT_THROW(info.FindOperation("ShowBanner")->call(info.self(&m), "two"), FieldError);
    EXPECT_FALSE(info.FindOperation("Play")->takesString);
    EXPECT_TRUE(info.FindOperation("Select")->takesString);
}

TEST_F(RegistryTest, InheritedFieldsAndOperationsWorkThroughAnOffsetBase) {
    const ClassInfo& info = *Registry::Global().Find("DerivedForTest");
    Derived& d = Create("D").AddComponent<Derived>();
    d._LoadingAdStuff.steps = {9};
    void* self = info.self(&d);
    const FieldLocation step = LocateField(info, self, "_LoadingAdStuff.steps[0]");
    EXPECT_EQ(WriteField(*step.type, step.address), 9);
    EXPECT_EQ(WriteField(*LocateField(info, self, "extra").type, LocateField(info, self, "extra").address),
              7);
    // Called through the same self pointer as the fields; a wrong offset would miss the calls list
    // inside d.
    info.FindOperation("Select")->call(self, "x");
    EXPECT_EQ(d.calls, std::vector<std::string>{"Select x"});
    EXPECT_EQ(d.ClassName(), "DerivedForTest");
}

} // namespace
} // namespace bg::test

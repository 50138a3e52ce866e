// quillnote-host on a real X server: started as its own process with a document, a click and a
// key sent through the X server's test extension (as a keyboard would), the window closed by the
// window manager's close request; the --save-to file then holds the edited, well-formed XHTML.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "tests/support/well_formed.h"
#include "tests/support/xvfb_display.h"

// POSIX leaves the declaration of this variable to the program. The constructor below copies the
// inherited environment from it.
extern char** environ;

namespace {

using namespace std::chrono_literals;

// A child process started with its own environment additions, stopped when the test ends.
class Program {
 public:
  // With output, the program's standard output goes to that file.
  Program(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
          const std::string& output = "") {
    // The additions come first, and an inherited variable follows only if none of them has its
    // name, so no variable appears twice with different values.
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      // The comparison includes the equals sign, so DISPLAY=:5 replaces DISPLAY=:0 but not a
      // variable whose name merely starts with DISPLAY. Each addition must contain an equals sign:
      // without one the compared length would be 0 and every inherited variable would count as
      // replaced.
      bool replaced = false;
      for (const std::string& extra : extraEnv)
        replaced |= entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
      if (!replaced) env.push_back(entry);
    }
    // posix_spawn wants null-terminated arrays of writable pointers. These point into the strings
    // of a and env, so both vectors must stay alive and unchanged until the spawn is done; a is a
    // copy because args is const.
    std::vector<char*> argv, envp;
    std::vector<std::string> a(args);
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opens the file as descriptor 1 in the child only; the test's own output is not touched.
    if (!output.empty())
      posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The first argument is used as a path, with no search through PATH. A failed spawn may leave
    // anything in the pid, so it is set back to -1, which started() and the destructor check.
    if (posix_spawn(&pid_, a[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  // Covers a test that returned early and a host that did not end in time. The wait after the kill
  // collects the child, so that no zombie stays behind.
  ~Program() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }
  // The exit code, or -1 when it did not end in time.
  int Wait(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      // WNOHANG makes this return 0 at once while the child runs, so the loop can keep to its
      // limit.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        // Once collected, the pid can be given to another process, so the destructor must not send
        // it a signal.
        ended_ = true;
        // A child ended by a signal, such as a crash, also gives -1, so a caller expecting 0 fails
        // in both cases.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
};

// A client of the X server that finds the host's window and plays input into it.
class XClient {
 public:
  // xcb_connect returns a connection object even on failure, so the error has to be asked for. The
  // root window then stays 0, which ok() reports, and the object still has to be disconnected.
  explicit XClient(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr)) {
    if (!xcb_connection_has_error(connection_))
      root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  }
  ~XClient() { xcb_disconnect(connection_); }
  bool ok() const { return root_ != 0; }

  // Creates the atom if the server does not know it yet. As with the other requests here, the
  // reply is allocated by xcb and has to be freed by the caller.
  xcb_atom_t Atom(const char* name) {
    auto* reply = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return atom;
  }
  // The viewable top-level window with that title; 0 while there is none.
  xcb_window_t FindTopLevel(const std::string& title) {
    // Looks only at direct children of the root, so it finds the host's window as long as no
    // window manager has put it inside a frame.
    auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
    if (!tree) return 0;
    xcb_window_t found = 0;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
      auto* attributes = xcb_get_window_attributes_reply(
          connection_, xcb_get_window_attributes(connection_, children[i]), nullptr);
      // A window can exist before it is shown, and input sent that early would miss it. Only a
      // viewable one counts.
      const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
      free(attributes);
      if (!viewable) continue;
      // The length is in units of 4 bytes, so this reads up to 1024 bytes of the title.
      auto* name = xcb_get_property_reply(
          connection_,
          xcb_get_property(connection_, 0, children[i], XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256),
          nullptr);
      // The property value has no terminating zero, so the string is built with its length. The
      // title must match as a whole.
      if (name && std::string(static_cast<const char*>(xcb_get_property_value(name)),
                              xcb_get_property_value_length(name)) == title)
        found = children[i];
      free(name);
    }
    free(tree);
    return found;
  }
  // The window's top-left corner on the screen.
  bool Origin(xcb_window_t window, int& x, int& y) {
    // Asks where the window's own point 0,0 lies on the root window. Test input uses screen
    // coordinates, so the tests add their offsets to this corner.
    auto* reply = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr);
    if (!reply) return false;
    x = reply->dst_x;
    y = reply->dst_y;
    free(reply);
    return true;
  }
  void Click(int x, int y) {
    // The pointer moves first because the button events carry no position and land wherever the
    // pointer is.
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_,
                        static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // xcb collects requests in a buffer; without the flush the server might not see the click
    // during the test's wait.
    xcb_flush(connection_);
  }
  // A key press and release of the key that types the (unshifted) keysym.
  bool Type(xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    // The keycode range includes both ends: 8 to 255 would give 248 codes.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* map = xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, static_cast<uint8_t>(count)),
        nullptr);
    if (!map) return false;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    xcb_keycode_t code = 0;
    // The table has one row per keycode with keysyms_per_keycode entries, the first being the
    // unshifted one. With 7 per row, k = 16 reads entry 112 and stands for keycode min_keycode +
    // 16. The first match ends the search, and 0 means that no key types the symbol.
    for (int k = 0; k < count && !code; ++k)
      if (syms[k * map->keysyms_per_keycode] == keysym)
        code = static_cast<xcb_keycode_t>(setup->min_keycode + k);
    free(map);
    if (!code) return false;
    xcb_test_fake_input(connection_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
    return true;
  }
  // The window's pixels (32 bits each) as the X server holds them; empty when it cannot say.
  std::vector<uint8_t> Pixels(xcb_window_t window) {
    // The image request needs the exact size, so the geometry is asked for first.
    auto* geometry = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    if (!geometry) return {};
    auto* image = xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, ~0u),
        nullptr);
    free(geometry);
    if (!image) return {};
    const uint8_t* data = xcb_get_image_data(image);
    // Copied out, because the data lies inside the reply that is freed next.
    std::vector<uint8_t> pixels(data, data + xcb_get_image_data_length(image));
    free(image);
    return pixels;
  }
  // What a window manager's close button sends: WM_DELETE_WINDOW.
  void RequestClose(xcb_window_t window) {
    // Starts zeroed, so the unused fields of the message go out as 0.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom("WM_PROTOCOLS");
    event.data.data32[0] = Atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the message to the client that created the
    // window, here the host.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
  }

 private:
  xcb_connection_t* connection_;
  xcb_window_t root_ = 0;
};

// A file that cannot be opened gives an empty string, so a missing save shows up as a failed
// search in the tests.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(HostOnXvfb, ACharacterTypedThroughTheXServerIsSavedWhenTheWindowCloses) {
  if (!HasXcbPlatform()) GTEST_SKIP() << "Qt's X11 platform plugin is not installed";
  // Declared before the host and the client: locals are destroyed in reverse order, so both are
  // gone before the display object is.
  XvfbDisplay display;
  std::string reason;
  if (!display.Start(1024, 768, reason)) GTEST_SKIP() << reason;

  ScratchFolder scratch;
  const std::string document = scratch.Write("files/in.html", "<p>start</p>");
  const std::string saved = scratch / "files/out.xhtml";
  const std::string temp = scratch.MakeFolder("temp");
  // The platform is set by name so that Qt uses this X server whatever the caller's environment
  // says, and the temporary files go to the scratch folder.
  Program host({QN_HOST_PROGRAM, "--save-to", saved, document},
               {"DISPLAY=" + display.Name(), "QT_QPA_PLATFORM=xcb", "TMPDIR=" + temp});
  ASSERT_TRUE(host.started());

  XClient x(display.Name());
  ASSERT_TRUE(x.ok());
  xcb_window_t window = 0;
  // Asks every 50 ms and goes on as soon as the window shows, so the 20 seconds are only the limit
  // for a slow machine.
  for (auto end = std::chrono::steady_clock::now() + 20s; !window && std::chrono::steady_clock::now() < end;) {
    window = x.FindTopLevel("Quillnote");
    if (!window) std::this_thread::sleep_for(50ms);
  }
  ASSERT_NE(window, 0u) << "the host's window never showed";
  std::this_thread::sleep_for(500ms);  // the first paint

  // A click at the end of the first line (below the toolbar) puts the caret after "start"; then
  // one key.
  int left = 0, top = 0;
  ASSERT_TRUE(x.Origin(window, left, top));
  x.Click(left + 300, top + 50);
  // The server accepts the input without telling when the host has handled it, so the test pauses
  // between the steps. A key sent too early could arrive before the caret is placed.
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(x.Type('q'));
  std::this_thread::sleep_for(300ms);
  x.RequestClose(window);
  // The saved file is read only after the process has ended, so the save is complete by then.
  EXPECT_EQ(host.Wait(20s), 0);

  const std::string text = FileText(saved);
  EXPECT_NE(text.find("<p>startq</p>"), std::string::npos) << text;
  EXPECT_WELL_FORMED(text);
  // Written whole by a rename: no temporary file stays beside it.
  for (const auto& entry : std::filesystem::directory_iterator(scratch / "files")) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "in.html" || name == "out.xhtml") << name;
  }
}

TEST(HostOnXvfb, ClickedToolbarButtonsChangeTheDocumentAndTellTheHost) {
  if (!HasXcbPlatform()) GTEST_SKIP() << "Qt's X11 platform plugin is not installed";
  XvfbDisplay display;
  std::string reason;
  if (!display.Start(1024, 768, reason)) GTEST_SKIP() << reason;

  ScratchFolder scratch;
  const std::string document = scratch.Write("files/in.html", "<p>start</p>");
  // Sets the toolbar to just two buttons, in this order, so that their positions on the screen can
  // be worked out below.
  const std::string params = scratch.Write("files/params", "Toolbar=copyright,save\nShowStyles=no\n");
  const std::string saved = scratch / "files/out.xhtml";
  const std::string events = scratch / "files/events";
  const std::string temp = scratch.MakeFolder("temp");
  Program host({QN_HOST_PROGRAM, "--events", "--params", params, "--save-to", saved, document},
               {"DISPLAY=" + display.Name(), "QT_QPA_PLATFORM=xcb", "TMPDIR=" + temp}, events);
  ASSERT_TRUE(host.started());

  XClient x(display.Name());
  ASSERT_TRUE(x.ok());
  xcb_window_t window = 0;
  for (auto end = std::chrono::steady_clock::now() + 20s; !window && std::chrono::steady_clock::now() < end;) {
    window = x.FindTopLevel("Quillnote");
    if (!window) std::this_thread::sleep_for(50ms);
  }
  ASSERT_NE(window, 0u) << "the host's window never showed";
  std::this_thread::sleep_for(500ms);

  // The caret after "start", then the two buttons of the one band: 23 pixels each, after the
  // band's 10-pixel gripper at the rebar's left.
  int left = 0, top = 0;
  ASSERT_TRUE(x.Origin(window, left, top));
  x.Click(left + 300, top + 50);
  std::this_thread::sleep_for(300ms);
  // The first button starts 11 pixels from the window's left and is 23 wide, so adding 11 hits its
  // middle at 22. The second starts 23 further, with its middle at 45.
  x.Click(left + 1 + 10 + 11, top + 12);
  std::this_thread::sleep_for(300ms);
  x.Click(left + 1 + 10 + 23 + 11, top + 12);
  std::this_thread::sleep_for(300ms);
  x.RequestClose(window);
  EXPECT_EQ(host.Wait(20s), 0);

  const std::string text = FileText(saved);
  EXPECT_NE(text.find("<p>start\xC2\xA9</p>"), std::string::npos) << text;
  const std::string lines = FileText(events);
  EXPECT_NE(lines.find("ContentChanged\n"), std::string::npos) << lines;
  // The searches include the line break, so nothing may follow on the line. The host has ended, so
  // all it printed is in the file.
  EXPECT_NE(lines.find("ButtonClick \"save\" \"off\"\n"), std::string::npos) << lines;
}

// A word selected by a double click, then the Bold button of the toolbar: the saved document
// holds the word in its strong element.
TEST(HostOnXvfb, TheBoldButtonMakesTheSelectedWordStrong) {
  if (!HasXcbPlatform()) GTEST_SKIP() << "Qt's X11 platform plugin is not installed";
  XvfbDisplay display;
  std::string reason;
  if (!display.Start(1024, 768, reason)) GTEST_SKIP() << reason;

  ScratchFolder scratch;
  const std::string document = scratch.Write("files/in.html", "<p>start here</p>");
  const std::string params = scratch.Write("files/params", "Toolbar=strong\nShowStyles=no\n");
  const std::string saved = scratch / "files/out.xhtml";
  const std::string temp = scratch.MakeFolder("temp");
  Program host({QN_HOST_PROGRAM, "--params", params, "--save-to", saved, document},
               {"DISPLAY=" + display.Name(), "QT_QPA_PLATFORM=xcb", "TMPDIR=" + temp});
  ASSERT_TRUE(host.started());

  XClient x(display.Name());
  ASSERT_TRUE(x.ok());
  xcb_window_t window = 0;
  for (auto end = std::chrono::steady_clock::now() + 20s; !window && std::chrono::steady_clock::now() < end;) {
    window = x.FindTopLevel("Quillnote");
    if (!window) std::this_thread::sleep_for(50ms);
  }
  ASSERT_NE(window, 0u) << "the host's window never showed";
  std::this_thread::sleep_for(500ms);

  int left = 0, top = 0;
  ASSERT_TRUE(x.Origin(window, left, top));
  // "start" begins at the body's 10-pixel margin on the first line.
  x.Click(left + 22, top + 50);
  // The second click comes soon after the first and at the same point, so that the two count as a
  // double click and select the word.
  std::this_thread::sleep_for(60ms);
  x.Click(left + 22, top + 50);
  std::this_thread::sleep_for(300ms);
  // The only button in the toolbar, hit in its middle as in the test before.
  x.Click(left + 1 + 10 + 11, top + 12);
  std::this_thread::sleep_for(300ms);
  x.RequestClose(window);
  EXPECT_EQ(host.Wait(20s), 0);

  const std::string text = FileText(saved);
  // The space after the word stays outside the element, so only the word itself was selected.
  EXPECT_NE(text.find("<strong>start</strong> here"), std::string::npos) << text;
}

TEST(HostOnXvfb, EachViewShowsItsOwnPictureAndKeepsTheDocument) {
  if (!HasXcbPlatform()) GTEST_SKIP() << "Qt's X11 platform plugin is not installed";
  XvfbDisplay display;
  std::string reason;
  if (!display.Start(1024, 768, reason)) GTEST_SKIP() << reason;
  // One display and one client serve all four runs. Each host has to be gone before the next
  // starts, or the search by title could find the old window; if the wait times out, Program's
  // destructor ends the host at the end of the round.
  XClient x(display.Name());
  ASSERT_TRUE(x.ok());

  ScratchFolder scratch;
  const std::string document = scratch.Write("in.html", "<h1>Views</h1><p>One <b>document</b>, four views.</p>");
  std::vector<std::vector<uint8_t>> pictures;
  for (const char* mode : {"wysiwyg", "source", "preview", "screen-reader"}) {
    // Each view gets its own file names, so no run can pass on the output of an earlier one.
    const std::string params = scratch.Write(std::string("files/") + mode + ".params", std::string("Mode=") + mode + "\n");
    const std::string saved = scratch / (std::string("files/") + mode + ".xhtml");
    // A folder for each run, so that the check for page files sees only what this view wrote.
    const std::string temp = scratch.MakeFolder(std::string("temp-") + mode);
    Program host({QN_HOST_PROGRAM, "--params", params, "--save-to", saved, document},
                 {"DISPLAY=" + display.Name(), "QT_QPA_PLATFORM=xcb", "TMPDIR=" + temp});
    ASSERT_TRUE(host.started());
    xcb_window_t window = 0;
    for (auto end = std::chrono::steady_clock::now() + 20s; !window && std::chrono::steady_clock::now() < end;) {
      window = x.FindTopLevel("Quillnote");
      if (!window) std::this_thread::sleep_for(50ms);
    }
    ASSERT_NE(window, 0u) << mode << ": the host's window never showed";
    std::this_thread::sleep_for(700ms);  // the first paint, and the view's switch after it
    // Taken while the window is still open, since its pixels cannot be fetched after it closes.
    pictures.push_back(x.Pixels(window));
    EXPECT_FALSE(pictures.back().empty()) << mode;
    x.RequestClose(window);
    EXPECT_EQ(host.Wait(20s), 0) << mode;
    const std::string text = FileText(saved);
    // The view must not affect what is saved: even those that show a page give back the document's
    // own markup.
    EXPECT_NE(text.find("<b>document</b>"), std::string::npos) << mode << ": " << text;
    EXPECT_WELL_FORMED(text);
    // The page views wrote their page into the component's own temp folder.
    bool page = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp))
      page |= entry.path().filename().string().rfind("Ie", 0) == 0 &&
              entry.path().filename().string().find("custom") == std::string::npos;
    // Checked in both directions: the two page views must have written such a file, and the other
    // two must not.
    EXPECT_EQ(page, std::string(mode) == "preview" || std::string(mode) == "screen-reader") << mode;
  }
  // Compares each pair once, 6 for the four views. Two views that looked the same would mean that
  // a mode had no visible effect.
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j) EXPECT_NE(pictures[i], pictures[j]) << i << " and " << j;
}

/*
 * Exercises an upload from end to end: choosing a target, asking whether the name exists, packing,
 * encoding, sending packets and inserting a link or picture. Tests change the site's target or the
 * service's answers, call Run, and then compare what the service received with the source file and
 * with what the site was given. Received unpacks the latest object for that comparison. Results
 * pile up over several runs in one test, which is why many checks take the last packet or compare
 * counts from before and after.
 */
#include "net/upload/upload_client.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/dialogs/upload_progress_dlg.h"
#include "foundation/services/process_values.h"
#include "net/library/library_records.h"
#include "net/upload/file_exists_dlg.h"
#include "platform/controls/control_styles.h"
#include "platform/xml/xml_document.h"
#include "platform/xml/xml_node.h"
#include "tests/net/upload/test_site.h"
#include "tests/support/png_fixture.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shown_boxes.h"
#include "tests/support/upload_test_service.h"

namespace fs = std::filesystem;

namespace {

// Repeatable data whose pattern drifts. With i * 7 alone it would repeat every 256 bytes, and as
// 102400 is a multiple of 256, two full packets in the wrong order would look the same. The i /
// 251 term prevents that: byte 0 is 0, while byte 102400 is 407 & 0xFF, or 0x97.
std::string Bytes(size_t count) {
  std::string bytes(count, '\0');
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

// Bytes that hardly pack.
std::string Noise(size_t count) {
  // The fixed seed gives the same bytes in each run, so the packed size that the folder limits are
  // tested against does not vary by chance.
  std::mt19937 random(7);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// Binary mode keeps line ends untouched on platforms that would translate them. A file that cannot
// be opened reads as an empty string.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files under a folder, relative, with their bytes.
std::map<std::string, std::string> Tree(const std::string& folder) {
  // The iterator does not enter linked directories by default, but is_regular_file follows a link
  // to a file. Directories get no entry of their own, so an empty one leaves no trace in the map.
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      out[fs::relative(entry.path(), folder).string()] = FileText(entry.path().string());
  return out;
}

class Upload : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    ProcessValues::tempFolder = temp.path().c_str();
    site.target.serviceURL = service.url("/upload").c_str();
    site.target.baseURL = "http://img.test/photos";
    site.target.containerPath = "photos";
    site.target.objectType = "image";
    site.target.acceptedTypes = "jpg,gif,png,bin,";
    site.target.compressionType = "no compression";
    site.target.packetSize = 102400;
  }
  // The temp folder is a static value that outlives the fixture, so what SetUp put there must not
  // carry over into the next test.
  void TearDown() override { ProcessValues::Reset(); }

  // Returns the client's result: 1 when the upload went through, 0 when it was refused, cancelled
  // or failed. Status is cleared first, so a code seen afterwards was set by this run. With url
  // null the link or picture is inserted through the site; a picture uploaded with url given has
  // its address returned there instead.
  int Run(const std::string& path, CString* url = nullptr, int kind = upload_kinds::kFile,
          int width = 0, int height = 0) {
    status = 0;
    return client.FileUpload(path.c_str(), status, url, kind, width, height);
  }
  // The object the last upload sent, unpacked by its compression into a fresh folder.
  std::map<std::string, std::string> Received() {
    // EXPECT_FALSE records a failure but carries on, so the return below is still needed to keep
    // back() off an empty list. ASSERT_FALSE would not compile here, because it can only be used
    // in functions returning void.
    const auto packets = service.Packets();
    EXPECT_FALSE(packets.empty());
    if (packets.empty()) return {};
    // A new numbered folder for each call keeps files from an earlier unpacking out of the
    // returned tree.
    const std::string folder = unpacked.MakeFolder(std::to_string(++unpackings));
    EXPECT_TRUE(UnpackUpload(service.Object(packets.back().transactionID),
                             packets.back().compressionType, packets.back().objectName, folder));
    return Tree(folder);
  }

  UploadTestService service;
  CTarvoXEditorCtrl control;
  TestSite site;
  // Built from control and site, so both must stay declared above it.
  UploadClient client{&control, site};
  ScratchFolder files, temp, unpacked;
  ShownBoxes boxes;
  int status = -1;
  int unpackings = 0;
};

TEST_F(Upload, AFileGoesInPacketsWithItsProgressAndIsLinked) {
  const std::string path = files.Write("data.bin", Bytes(250000));
  // Through the host, so that the progress can be read while each packet is on its way.
  site.target.serviceURL = "x-upload";
  std::vector<int> progress;
  control.onSOAPCall = [&](const CString&, const CString& request, CString& response) {
    // This runs once for the existence check and once for each packet. The dialog pointer can be
    // null, as it is again after the upload, hence the test before reading the position.
    if (CUploadProgressDlg* dialog = client.progressDialog()) progress.push_back(dialog->progress.GetPos());
    response = CString(service.Answer(request.str()));
  };
  ASSERT_EQ(Run(path), 1);
  EXPECT_EQ(status, 0);
  const auto packets = service.Packets();
  ASSERT_EQ(packets.size(), 3u);
  // 250000 bytes fill two packets of 102400 and leave 250000 - 204800 = 45200 for the third. The
  // position seen while packet n is on its way is n * 100 / 3, cut to a whole number.
  EXPECT_EQ(packets[0].dataBytes, 102400);
  EXPECT_EQ(packets[1].dataBytes, 102400);
  EXPECT_EQ(packets[2].dataBytes, 45200);
  for (size_t i = 0; i < packets.size(); ++i) {
    EXPECT_EQ(packets[i].number, std::to_string(i + 1));
    EXPECT_EQ(packets[i].count, "3");
    // The shared ID holds the packets of one upload together; the service's object is looked up by
    // it below.
    EXPECT_EQ(packets[i].transactionID, packets[0].transactionID);
    EXPECT_EQ(packets[i].objectName, "data.bin");
    EXPECT_EQ(packets[i].path, "photos");
    EXPECT_EQ(packets[i].encodingType, "base64");
  }
  EXPECT_EQ(packets[0].transactionID.size(), 36u);
  // The existence check first, then 33, 66 and 100 while the packets go.
  EXPECT_EQ(progress, (std::vector<int>{0, 33, 66, 100}));
  EXPECT_EQ(service.Object(packets[0].transactionID), Bytes(250000));
  EXPECT_EQ(service.requests(), 0);  // nothing over HTTP
  ASSERT_EQ(service.ExistsQueries().size(), 1u);
  ASSERT_EQ(site.inserted.size(), 1u);
  EXPECT_EQ(site.inserted[0], "<a href=\"http://img.test/photos/data.bin\">data.bin</a>");
  EXPECT_EQ(client.progressDialog(), nullptr);
  EXPECT_TRUE(boxes.boxes().empty());
  // What the target dialog was asked with.
  ASSERT_EQ(site.choices.size(), 1u);
  EXPECT_EQ(site.choices[0].mode, library_modes::kAttachmentUploadTarget);
  EXPECT_EQ(site.choices[0].item, "data.bin");
  EXPECT_EQ(site.choices[0].extension, "bin");
  EXPECT_EQ(site.choices[0].size, 250000);
  EXPECT_EQ(site.choices[0].tagList, "body,p");
}

TEST_F(Upload, APacketSizeOfNoneOrBelowOneIsTheDefault) {
  // One byte more than the default packet size, so falling back to the default shows as exactly
  // two packets, of 102400 bytes and 1 byte.
  const std::string path = files.Write("d.bin", Bytes(102401));
  for (long long size : {0LL, -5LL}) {
    site.target.packetSize = size;
    // Packets of the first pass are still listed during the second, so positions are counted from
    // here.
    const size_t before = service.Packets().size();
    ASSERT_EQ(Run(path), 1);
    const auto packets = service.Packets();
    ASSERT_EQ(packets.size(), before + 2);
    EXPECT_EQ(packets[before].dataBytes, 102400);
    EXPECT_EQ(packets[before + 1].dataBytes, 1);
  }
}

TEST_F(Upload, AShortcutUploadsItsTargetUnderItsName) {
  const std::string target = files.Write("real.bin", "bytes");
  fs::create_symlink(target, files / "Shortcut.LNK");
  ASSERT_EQ(Run(files / "Shortcut.LNK"), 1);
  // Both name and bytes are those of real.bin, so the link has to be resolved before the object
  // name is taken.
  EXPECT_EQ(service.Packets().back().objectName, "real.bin");
  EXPECT_EQ(service.Object(service.Packets().back().transactionID), "bytes");
}

TEST_F(Upload, AnEmptyFileSendsNothingAndIsNotCompleted) {
  const std::string path = files.Write("empty.bin", "");
  // No bytes make no packets. The client reports this as not completed, with neither a message box
  // nor a link.
  EXPECT_EQ(Run(path), 0);
  EXPECT_EQ(status, upload_status::kNotCompleted);
  EXPECT_TRUE(service.Packets().empty());
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_TRUE(site.inserted.empty());
}

TEST_F(Upload, TheCompressionTypeChoosesThePackingAndIsEchoed) {
  const std::string bytes = Bytes(5000);
  const std::string path = files.Write("photo.jpg", bytes);
  // Only the exact lower-case text "no compression" sends the file as it is. The other entries,
  // among them the capitalised spelling, the empty text and rar, are packed, yet the service is
  // told the type exactly as the target gave it.
  const struct {
    const char* compression;
    bool raw;
  } cases[] = {{"no compression", true}, {"No Compression", false}, {"", false},
               {"rar", false}, {"GZIP", false}, {"zip", false}};
  for (const auto& c : cases) {
    site.target.compressionType = c.compression;
    ASSERT_EQ(Run(path), 1) << c.compression;
    const auto packet = service.Packets().back();
    EXPECT_EQ(packet.compressionType, c.compression);
    const std::string sent = service.Object(packet.transactionID);
    EXPECT_EQ(sent == bytes, c.raw) << c.compression;
    // Each unpacks to the file as it was.
    EXPECT_EQ(Received(), (std::map<std::string, std::string>{{"photo.jpg", bytes}})) << c.compression;
  }
}

TEST_F(Upload, HexPacketsAreUpperCaseAndAnythingElseIsBase64) {
  // The leading bytes show the case of the hex letters, a kept leading zero and a byte above 0x7F.
  // The 203 bytes in all make 272 base64 characters, enough to need a line break after the first
  // 76.
  const std::string path = files.Write("d.bin", std::string("\xAB\x01\xFF") + Bytes(200));
  for (const char* encoding : {"HEX", "hex", "base64", "uuencode", ""}) {
    site.target.encodingType = encoding;
    ASSERT_EQ(Run(path), 1);
    const auto packet = service.Packets().back();
    const bool hex = std::string(encoding) == "HEX" || std::string(encoding) == "hex";
    // The packet names the encoding really used rather than the target's text, so uuencode and the
    // empty text both go out as base64.
    EXPECT_EQ(packet.encodingType, hex ? "hex" : "base64") << encoding;
    if (hex) {
      EXPECT_EQ(packet.encodedStart.substr(0, 6), "AB01FF");
    } else {
      // Lines of 76 characters (their CR LF read back as the line feed XML makes of it).
      EXPECT_EQ(packet.encodedStart[76], '\n');
    }
    EXPECT_EQ(service.Object(packet.transactionID), std::string("\xAB\x01\xFF") + Bytes(200));
  }
}

TEST_F(Upload, AFolderGoesAsOneZipOfExactlyItsOwnFiles) {
  const std::string outside = files.Write("secret/id_rsa", "private key");
  const std::string folder = files.MakeFolder("album");
  files.Write("album/a.jpg", Bytes(3000));
  files.Write("album/sub/b.txt", "bee");
  // Following this link or the one to the folder secret would add files from outside the album;
  // following the one named loop would lead back into the album again.
  fs::create_symlink(outside, files / "album/key");
  fs::create_directory_symlink(files / "secret", files / "album/sub/secrets");
  fs::create_directory_symlink(files / "album", files / "album/sub/loop");
  site.target.compressionType = "zip";
  // The trailing slash must not leave the folder without a name: the object is still called
  // album.zip.
  ASSERT_EQ(Run(folder + "/"), 1);
  ASSERT_EQ(site.choices.size(), 1u);
  EXPECT_EQ(site.choices[0].mode, library_modes::kAttachmentUploadTarget);
  EXPECT_EQ(site.choices[0].extension, "zip");
  // A folder is announced with size 0, where a single file gives its byte count.
  EXPECT_EQ(site.choices[0].size, 0);
  EXPECT_EQ(service.Packets().back().objectName, "album.zip");
  // The service gets the folder's zip packed again by the library's compression: unpacked twice,
  // it holds the folder's files and nothing a link led to.
  const auto outer = Received();
  ASSERT_EQ(outer.size(), 1u);
  ASSERT_TRUE(outer.count("album.zip"));
  const std::string inner = unpacked.MakeFolder("inner");
  ASSERT_TRUE(UnpackUpload(outer.at("album.zip"), "zip", "", inner));
  // Paths in the inner zip begin with the folder's own name.
  EXPECT_EQ(Tree(inner), (std::map<std::string, std::string>{{"album/a.jpg", Bytes(3000)},
                                                              {"album/sub/b.txt", "bee"}}));
}

TEST_F(Upload, AFolderIsMeasuredBeforeAndAfterPacking) {
  const std::string folder = files.MakeFolder("big");
  files.Write("big/a.bin", std::string(3000, 'a'));  // packs small
  files.Write("big/b.bin", Noise(3000));              // hardly packs
  // If the link counted, the folder would hold 106000 bytes, more than ten times 5000, and the
  // third case would be refused.
  fs::create_symlink(files.Write("huge.bin", std::string(100000, 'h')), files / "big/link");
  const struct {
    long long max;
    bool uploaded;
  } cases[] = {
      {500, false},   // 6000 bytes are more than ten times 500: refused before packing
      {3100, false},  // under 31000 in all, but the zip is larger than 3100
      {5000, true},   // the link's 100000 bytes do not count
      {0, true},
  };
  // The limit applies twice: the files' total must not exceed ten times the maximum, and then the
  // zip must not exceed the maximum itself. A maximum of 0 sets no limit.
  for (const auto& c : cases) {
    site.target.maxUploadSize = c.max;
    const size_t before = service.Packets().size(), shown = boxes.messages().size();
    EXPECT_EQ(Run(folder), c.uploaded ? 1 : 0) << c.max;
    // This case comes first, so no earlier pass can have left a big.zip behind.
    if (c.max == 500) {
      EXPECT_FALSE(fs::exists(temp / "big.zip"));  // never packed
    }
    EXPECT_EQ(service.Packets().size() > before, c.uploaded) << c.max;
    EXPECT_EQ(boxes.messages().size(), shown + (c.uploaded ? 0 : 1)) << c.max;
    if (!c.uploaded) {
      EXPECT_EQ(boxes.messages().back().text, "Exceed folder size.");
    }
  }
}

TEST_F(Upload, TheServiceDecidesWhatExistsAndARenameAsksAgain) {
  const std::string path = files.Write("photo.jpg", "jpeg");
  int asked = 0;
  // Cancels whatever modal dialog comes up and counts those that ask about an existing file.
  SetModalHook([&](const ModalRequest& request) {
    if (request.templateId == IDD_FILE_EXISTS) ++asked;
    return IDCANCEL;
  });
  for (const char* answer : {"YES", "True", "1", "no"}) {
    service.existsResult = answer;
    // The words yes and true count as existing in whatever case they come. The answer 1 does not,
    // so that upload goes ahead without asking.
    const bool exists = std::string(answer) == "YES" || std::string(answer) == "True";
    const int before = asked;
    // Cancelled when asked: nothing is sent, and the status stays.
    EXPECT_EQ(Run(path), exists ? 0 : 1) << answer;
    EXPECT_EQ(asked - before, exists ? 1 : 0) << answer;
    EXPECT_EQ(status, 0);
  }
  // Renamed to the same name, then to a new one the service does not hold.
  service.existsResult = "no";
  // An answer for one name takes precedence over the general "no", so photo.jpg is taken and other
  // names are free.
  service.existsByName["photo.jpg"] = "yes";
  int dialogs = 0;
  SetModalHook([&](const ModalRequest& request) -> int {
    if (request.templateId != IDD_FILE_EXISTS) return IDOK;
    auto* dialog = static_cast<CFileExistsDialog*>(request.dialog);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FILE_EXISTS_RENAME, BN_CLICKED), 0);
    // The first dialog gives back the old name with blanks around it, which is trimmed, asked
    // about again and found taken. The second gives a free name, which ends the questions.
    dialog->SetDlgItemText(IDC_FILE_EXISTS_NAME, ++dialogs == 1 ? " photo.jpg " : "renamed.jpg");
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FILE_EXISTS_NAME, EN_CHANGE), 0);
    return IDOK;
  });
  ASSERT_EQ(Run(path), 1);
  EXPECT_EQ(dialogs, 2);
  const auto queries = service.ExistsQueries();
  ASSERT_GE(queries.size(), 3u);
  // The last three queries belong to this run: the original name, the same name after the first
  // dialog, and the new one. Older entries come from the loop above.
  EXPECT_EQ(queries[queries.size() - 3].objectName, "photo.jpg");
  EXPECT_EQ(queries[queries.size() - 2].objectName, "photo.jpg");
  EXPECT_EQ(queries.back().objectName, "renamed.jpg");
  EXPECT_EQ(queries.back().path, "photos");
  EXPECT_EQ(queries.back().objectType, "image");
  EXPECT_EQ(service.Packets().back().objectName, "renamed.jpg");
  EXPECT_EQ(service.Object(service.Packets().back().transactionID), "jpeg");
  // The renamed copy is gone again; the original stays.
  EXPECT_FALSE(fs::exists(temp / "renamed.jpg"));
  EXPECT_TRUE(fs::exists(path));
}

TEST_F(Upload, ACacheCopyLosesItsNumber) {
  // Three cases side by side: a number in brackets is cut from a picture's name, a letter in
  // brackets stays, and a number stays when the upload is a plain file.
  const std::string cached = files.Write("Temporary Internet Files/photo[2].jpg", "two");
  const std::string lettered = files.Write("Temporary Internet Files/photo[a].jpg", "a");
  const std::string plain = files.Write("Temporary Internet Files/photo[3].bin", "3");
  CString url;
  ASSERT_EQ(Run(cached, &url, upload_kinds::kImage), 1);
  EXPECT_EQ(service.Packets().back().objectName, "photo.jpg");
  EXPECT_EQ(url, "http://img.test/photos/photo.jpg");
  EXPECT_FALSE(fs::exists(temp / "photo.jpg"));
  ASSERT_EQ(Run(lettered, &url, upload_kinds::kImage), 1);
  EXPECT_EQ(service.Packets().back().objectName, "photo[a].jpg");
  ASSERT_EQ(Run(plain, &url, upload_kinds::kFile), 1);  // not a picture
  EXPECT_EQ(service.Packets().back().objectName, "photo[3].bin");
}

TEST_F(Upload, TheUrlIsPlainAndTheInsertedPictureEscaped) {
  const std::string path = files.Write("my photo.jpg", "jpeg");
  site.target.baseURL = "/images?a=1&b='2'";
  CString url;
  ASSERT_EQ(Run(path, &url, upload_kinds::kImage), 1);
  // The returned address is the base, a slash and the name with nothing escaped, blanks and quotes
  // included. Escaping happens only when markup is built.
  EXPECT_EQ(url, "/images?a=1&b='2'/my photo.jpg");
  EXPECT_TRUE(site.inserted.empty());

  site.target.baseURL = "/images";
  service.attrs = {{"alt", "A \"quoted\" <b>"}, {"Width", "640"}, {"onload", "steal()"},
                   {"src", "javascript:steal()"}, {"x' onclick='y", "1"}, {"class", "wide"}};
  // Width is passed as 0, so the service's 640 fills it in, even though its attribute is spelled
  // Width; the height of 99 comes from the caller. Alt and class are kept, while onload, src and
  // the name containing quotes are dropped.
  ASSERT_EQ(Run(path, nullptr, upload_kinds::kImage, 0, 99), 1);
  ASSERT_EQ(site.inserted.size(), 1u);
  EXPECT_EQ(site.inserted[0],
            "<img src=\"/images/my%20photo.jpg\" width=\"640\" height=\"99\" alt=\"A &quot;quoted"
            "&quot; &lt;b&gt;\" class=\"wide\" />");
  // The properties dialog is shown the same markup that is then inserted.
  EXPECT_EQ(site.edited, site.inserted);
  EXPECT_EQ(site.refreshedUrls.back(), "/images/my%20photo.jpg");

  // Without the dialog (Options 0x40), and the dialog cancelled: nothing, yet a success.
  control.Options = kOptionNoImageDialog;
  ASSERT_EQ(Run(path, nullptr, upload_kinds::kImage), 1);
  EXPECT_EQ(site.edited.size(), 1u);
  EXPECT_EQ(site.inserted.size(), 2u);
  control.Options = 0;
  site.imageDialogOk = false;
  site.refreshAsked = true;
  // Cancelling the dialog stops the insertion but not the refresh. Refresh is counted once because
  // refreshAsked was false in the earlier runs.
  ASSERT_EQ(Run(path, nullptr, upload_kinds::kImage), 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(site.inserted.size(), 2u);
  EXPECT_EQ(site.refreshes, 1);
}

TEST_F(Upload, ALinkCarriesOnlyAnEscapedNameAndTheAttributesAnAnchorMayHave) {
  const std::string path = files.Write("a&b <c>.pdf", "pdf");
  service.storedName = "stored 'a&b' <c>.pdf";
  // Only title and hreflang survive. The later of two titles wins, the empty rel is left out, and
  // neither the service's href nor a handler in capitals gets through.
  service.attrs = {{"title", "x' onclick='steal()"}, {"ONMOUSEOVER", "steal()"},
                   {"href", "javascript:steal()"}, {"rel", ""}, {"\"><script>", "1"},
                   {"title", "later wins"}, {"hreflang", "de"}};
  ASSERT_EQ(Run(path), 1);
  ASSERT_EQ(site.inserted.size(), 1u);
  // It reads back as one a element with exactly these attributes and that text.
  XmlDocument document = XmlDocument::Create();
  // The markup is parsed rather than compared as text: a quote or angle bracket left unescaped
  // would break the parse or show up as an additional attribute.
  ASSERT_TRUE(document.loadXML(site.inserted[0].str())) << site.inserted[0];
  XmlNode a = document.documentElement();
  EXPECT_EQ(a.nodeName(), "a");
  std::map<std::string, std::string> attributes;
  a.visitAttributes([&](std::string_view n, std::string_view v) { attributes[std::string(n)] = v; });
  EXPECT_EQ(attributes, (std::map<std::string, std::string>{
                            {"href", "http://img.test/photos/stored%20%27a%26b%27%20%3Cc%3E.pdf"},
                            {"title", "later wins"},
                            {"hreflang", "de"}}));
  EXPECT_EQ(a.text(), "stored 'a&b' <c>.pdf");
  // The name went to the service escaped, as it is.
  EXPECT_EQ(service.Packets().back().objectName, "a&b <c>.pdf");
}

TEST_F(Upload, ValuesFromTheLibraryAreEscapedInTheRequests) {
  const std::string path = files.Write("d.bin", "x");
  // These values hold characters that would close their element early or open a new one if written
  // as they are. Reading back the exact texts from the request shows that they were escaped.
  site.target.objectType = "image</objectType><evil>";
  site.target.compressionType = "<no compression>";
  site.target.containerPath = "a&b/<c>";
  ASSERT_EQ(Run(path), 1);
  const auto packet = service.Packets().back();
  EXPECT_EQ(packet.objectType, "image</objectType><evil>");
  EXPECT_EQ(packet.compressionType, "<no compression>");
  EXPECT_EQ(packet.path, "a&b/<c>");
  EXPECT_EQ(service.ExistsQueries().back().objectType, "image</objectType><evil>");
}

TEST_F(Upload, AFailedPacketStopsTheUpload) {
  const std::string path = files.Write("d.bin", Bytes(250000));
  // The upload needs three packets. The refused second one is still listed by the service, so a
  // count of 2 means the third was not sent.
  service.failAtPacket = 2;
  EXPECT_EQ(Run(path), 0);
  EXPECT_EQ(status, upload_status::kNotCompleted);
  EXPECT_EQ(service.Packets().size(), 2u);
  ASSERT_EQ(boxes.messages().size(), 1u);
  EXPECT_EQ(boxes.messages()[0].text, "Packet refused");
  EXPECT_TRUE(site.inserted.empty());
}

TEST_F(Upload, WithoutAServiceNothingIsSent) {
  const std::string path = files.Write("d.bin", "x");
  site.target.serviceURL = "";
  EXPECT_EQ(Run(path), 0);
  EXPECT_EQ(status, upload_status::kNoServiceUrl);
  ASSERT_EQ(boxes.messages().size(), 1u);
  EXPECT_EQ(boxes.messages()[0].text,
            "Don't know URL for uploading files.\nPlease set URL for uploading first.");
  // A cancelled target: nothing at all.
  site.confirm = false;
  // The service address is still empty here, yet no second message appears: a cancelled choice
  // ends the upload before the address matters.
  EXPECT_EQ(Run(path), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(boxes.messages().size(), 1u);
}

TEST_F(Upload, APictureByItsExtensionIsMeasuredFromItsHeader) {
  PngFixture png;
  png.width = 3;
  png.height = 2;
  // Four bytes for each of the 3 * 2 pixels, 24 in all.
  png.rows.assign(3 * 2 * 4, 0);
  const std::vector<std::uint8_t> bytes = WritePng(png);
  const std::string path = files.Write("p.png", std::string(bytes.begin(), bytes.end()));
  site.classification = 1;
  control.Options = kOptionNoImageDialog;
  // Run passes 0 for width and height, so the 3 and 2 in the markup must come from the file.
  ASSERT_EQ(Run(path, nullptr, upload_kinds::kByExtension), 1);
  EXPECT_EQ(site.classified, (std::vector<CString>{"png"}));
  EXPECT_EQ(site.choices.back().mode, library_modes::kImageUploadTarget);
  ASSERT_EQ(site.inserted.size(), 1u);
  EXPECT_EQ(site.inserted[0], "<img src=\"http://img.test/photos/p.png\" width=\"3\" height=\"2\" />");
  // The same png now becomes a link: for this kind of upload the site's classification decides
  // between picture and attachment, not the ending alone.
  site.classification = -1;  // an attachment library's
  ASSERT_EQ(Run(path, nullptr, upload_kinds::kByExtension), 1);
  EXPECT_EQ(site.inserted.back(), "<a href=\"http://img.test/photos/p.png\">p.png</a>");
}

}  // namespace

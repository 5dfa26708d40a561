/*
 * Stores a run's starting state, frame deltas and input changes as a compact byte stream, and
 * plays such a stream back in place of live input. While recording, BeginFrame notes the delta and
 * the input observer passes it to the writer together with the changes delivered. For a replay,
 * Read decodes and checks the whole file up front, then BeginFrame hands out the stored deltas and
 * the input source the stored changes. The encoding and decoding halves mirror each other field by
 * field, with fixed-size numbers stored low byte first, so a change of layout has to touch both.
 */
#include "engine/input/InputRecording.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#include "engine/core/Runtime.h"

namespace Engine {
namespace {

// The kind of a record sits in the low two bits of its tag and a count in the bits above. Tag 120
// is Empty with 30 frames, tag 5 is Changes with one change, and Delta and End are written as
// plain 2 and 3. Two bits hold exactly these four values, so a fifth kind would need a wider
// field.
enum class Record : uint8_t { Empty = 0, Changes = 1, Delta = 2, End = 3 };

// How often the writer hands its bytes to the file (frames); a dying run loses at most these.
constexpr int kFlushEvery = 30;

// Seven bits per byte, lowest first, with the top bit set on every byte but the last. 300 becomes
// 0xAC 0x02, and anything below 128 takes a single byte.
void PutVarint(std::vector<uint8_t>& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>(v) | 0x80);
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

// Stores the exact bit pattern, so a replay gets back the same float with no rounding through
// text.
void PutFloat(std::vector<uint8_t>& out, float f) {
    auto bits = std::bit_cast<uint32_t>(f);
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
}

// Folds the sign into the lowest bit so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3. Without it the mouse's pointer id -1 would take ten bytes.
uint64_t ZigZag(int64_t v) {
    return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}

// Undoes ZigZag: for 3, the halved value 1 is xored with -1 (all bits set) and gives -2; for 2, it
// is xored with 0 and stays 1.
int64_t UnZigZag(uint64_t v) {
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}

// The order of fields here is the order in which InputRecording::Read takes them. Texts and file
// contents are preceded by their length, so they may hold any byte, zero included.
void PutHeader(std::vector<uint8_t>& out, const RecordingHeader& h) {
    out.insert(out.end(), std::begin(InputRecording::Magic), std::end(InputRecording::Magic));
    PutU16(out, InputRecording::FormatVersion);
    PutU64(out, h.seed);
    PutU64(out, h.contentHash);
    // A negative size is stored as 0; cast directly it would become a huge unsigned number that
    // Read rejects as out of range.
    PutVarint(out, static_cast<uint64_t>(std::max(0, h.screenWidth)));
    PutVarint(out, static_cast<uint64_t>(std::max(0, h.screenHeight)));
    PutVarint(out, h.scene.size());
    out.insert(out.end(), h.scene.begin(), h.scene.end());
    PutVarint(out, h.files.size());
    for (const RecordedFile& f : h.files) {
        PutVarint(out, f.path.size());
        out.insert(out.end(), f.path.begin(), f.path.end());
        PutVarint(out, f.bytes.size());
        out.insert(out.end(), f.bytes.begin(), f.bytes.end());
    }
}

// A recorded path stays inside the folder it is restored to.
bool SafeRelativePath(const std::string& path) {
    // Backslashes are refused because they separate folders on Windows but are ordinary characters
    // elsewhere, so one path could mean two places.
    if (path.empty() || path.size() > 512 || path.find('\0') != std::string::npos ||
        path.find('\\') != std::string::npos) {
        return false;
    }
    std::filesystem::path p(path);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) {
        return false;
    }
    // "saves/slot.dat" passes, while "../slot.dat" and "saves/./slot.dat" do not. A trailing
    // slash, as in "saves/", shows up as an empty last part and is refused too, since it names no
    // file.
    for (const auto& part : p) {
        if (part == ".." || part == "." || part.empty()) {
            return false;
        }
    }
    return true;
}

// SnapshotFolder refuses to gather more files than this, and Read refuses a header that claims
// more, so raising it changes both sides.
constexpr size_t kMaxFiles = 1000;
// The limit for the contents of all files in one snapshot together (32 MB), not for each file.
constexpr uint64_t kMaxFileBytes = 32ull << 20;

// Writes the kind byte and then just the fields that kind uses. A Key change takes three bytes
// (kind, code, down) and a Release only its kind byte. ReadChange must consume exactly the same
// bytes, or everything after the change is misread.
void PutChange(std::vector<uint8_t>& out, const InputChange& c) {
    out.push_back(static_cast<uint8_t>(c.kind));
    switch (c.kind) {
        case InputChange::Kind::Pointer:
            out.push_back(static_cast<uint8_t>(c.phase));
            PutVarint(out, ZigZag(c.pointerId));
            PutFloat(out, c.position.x);
            PutFloat(out, c.position.y);
            break;
        case InputChange::Kind::Key:
        case InputChange::Kind::Button:
            out.push_back(c.code);
            out.push_back(c.down ? 1 : 0);
            break;
        case InputChange::Kind::Mouse:
        case InputChange::Kind::Stick:
            PutFloat(out, c.position.x);
            PutFloat(out, c.position.y);
            break;
        case InputChange::Kind::Connected:
            out.push_back(c.down ? 1 : 0);
            break;
        case InputChange::Kind::Release:
        case InputChange::Kind::Count:
            break;
    }
}

// Reads the bytes of a recording; every failure names the file and what is wrong.
class Reader {
public:
    Reader(const std::filesystem::path& file, std::vector<uint8_t> bytes)
        : _file(file.string()), _bytes(std::move(bytes)) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw RecordingError(_file + ": " + what);
    }
    // The position reported is that of the next unread byte, so it lies just after the value that
    // was rejected.
    [[noreturn]] void Damaged(const std::string& what) const {
        Fail("damaged replay (" + what + " at byte " + std::to_string(_at) + ")");
    }
    size_t At() const { return _at; }
    size_t Size() const { return _bytes.size(); }
    const std::vector<uint8_t>& Bytes() const { return _bytes; }

    // The bounds check for the numbers is here: the fixed-size reads, Varint and Point all go
    // through this method one byte at a time.
    uint8_t Byte() {
        if (_at >= _bytes.size()) {
            Damaged("a record running past the end");
        }
        return _bytes[_at++];
    }
    uint16_t U16() {
        uint16_t lo = Byte();
        return static_cast<uint16_t>(lo | (Byte() << 8));
    }
    uint64_t U64() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) {
            v |= static_cast<uint64_t>(Byte()) << (8 * i);
        }
        return v;
    }
    // Takes at most ten bytes (shifts 0 to 63), enough for 64 bits. If the tenth still has its top
    // bit set, the number is refused, which also keeps the shift below the width of the type.
    uint64_t Varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b = Byte();
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) {
                return v;
            }
        }
        Damaged("a number too long");
    }
    float Float() {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            bits |= static_cast<uint32_t>(Byte()) << (8 * i);
        }
        return std::bit_cast<float>(bits);
    }
    std::string Text(uint64_t n) {
        // Compares with what is left instead of adding n to the position, as that sum could wrap
        // for a huge n. The position never passes the size, so the subtraction cannot wrap.
        if (n > _bytes.size() - _at) {
            Damaged("a text running past the end");
        }
        std::string text(reinterpret_cast<const char*>(_bytes.data() + _at), n);
        _at += n;
        return text;
    }
    Vec2 Point() {
        float x = Float();
        return {x, Float()};
    }

private:
    std::string _file;
    std::vector<uint8_t> _bytes;
    size_t _at = 0;
};

InputChange ReadChange(Reader& r) {
    InputChange c;
    uint8_t kind = r.Byte();
    // Checked before the cast, so the switch below only meets named kinds. Count itself is refused
    // as well.
    if (kind >= static_cast<uint8_t>(InputChange::Kind::Count)) {
        r.Damaged("an unknown kind of input change");
    }
    c.kind = static_cast<InputChange::Kind>(kind);
    switch (c.kind) {
        case InputChange::Kind::Pointer: {
            uint8_t phase = r.Byte();
            if (phase > static_cast<uint8_t>(PointerPhase::Up)) {
                r.Damaged("an unknown pointer phase");
            }
            c.phase = static_cast<PointerPhase>(phase);
            int64_t id = UnZigZag(r.Varint());
            // Tested while still 64 bits wide; narrowing to int first could turn a huge id into
            // one that looks valid.
            if (id < -1000 || id > 1000) {
                r.Damaged("a pointer id out of range");
            }
            c.pointerId = static_cast<int>(id);
            // The file holds no down flag for a pointer, so it is derived from the phase: true for
            // Down and Move, false for Up.
            c.down = c.phase != PointerPhase::Up;
            c.position = r.Point();
            break;
        }
        case InputChange::Kind::Key:
        case InputChange::Kind::Button: {
            c.code = r.Byte();
            size_t limit = c.kind == InputChange::Kind::Key
                               ? static_cast<size_t>(Key::Count)
                               : static_cast<size_t>(GamepadButton::Count);
            // Keeps the code below the enum's Count, which is also the size of the arrays Input
            // indexes with it.
            if (c.code >= limit) {
                r.Damaged("an unknown key or button");
            }
            c.down = r.Byte() != 0;
            break;
        }
        case InputChange::Kind::Mouse:
        case InputChange::Kind::Stick:
            c.position = r.Point();
            break;
        case InputChange::Kind::Connected:
            c.down = r.Byte() != 0;
            break;
        case InputChange::Kind::Release:
        case InputChange::Kind::Count:
            break;
    }
    return c;
}

// Longer runs than this (about a day and a half at 60 frames a second) are taken as damage.
constexpr uint64_t kMaxFrames = 1ull << 23;

}  // namespace

// A folder that does not exist gives an empty list, not an error, so a first run without saved
// files can be recorded.
std::vector<RecordedFile> SnapshotFolder(const std::filesystem::path& folder,
                                         const std::function<bool(const std::string&)>& keep) {
    std::vector<RecordedFile> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return files;
    }
    uint64_t total = 0;
    // A listing error ends the loop through ec and is thrown after it, so a partly listed folder
    // is never returned as if complete.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // is_regular_file follows links, so a link to a file would pass it; the second test leaves
        // links out.
        if (!it->is_regular_file() || it->is_symlink()) {
            continue;
        }
        std::string relative = it->path().lexically_relative(folder).generic_string();
        if (keep && !keep(relative)) {
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        if (!in) {
            throw RecordingError(it->path().string() + ": cannot read it to keep in the replay");
        }
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        total += bytes.size();
        // Checked before the file is added: the 1000th file is still accepted and the next one
        // throws. A total of exactly 32 MB passes.
        if (files.size() >= kMaxFiles || total > kMaxFileBytes) {
            throw RecordingError(folder.string() +
                                 ": too much saved data to keep in a replay (more than " +
                                 std::to_string(kMaxFiles) + " files or " +
                                 std::to_string(kMaxFileBytes >> 20) + " MB)");
        }
        files.push_back({std::move(relative), std::move(bytes)});
    }
    if (ec) {
        throw RecordingError(folder.string() + ": cannot list the folder: " + ec.message());
    }
    // Directory listings come in no fixed order. Sorting gives equal folders equal lists, which
    // matters because headers compare their files in order.
    std::sort(files.begin(), files.end(),
              [](const RecordedFile& a, const RecordedFile& b) { return a.path < b.path; });
    return files;
}

// Files are checked and written one by one, so those before a refused path are already on disk
// when this throws. An existing file of the same name is replaced; others in the folder are left
// alone.
void RestoreFolder(const std::vector<RecordedFile>& files, const std::filesystem::path& folder) {
    for (const RecordedFile& f : files) {
        if (!SafeRelativePath(f.path)) {
            throw RecordingError(f.path + ": a replay's file must stay inside its folder");
        }
        std::filesystem::path target = folder / f.path;
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
        // A failure to create the folder is held in ec until here, so folder and write errors
        // share one message.
        if (ec || !out) {
            throw RecordingError(target.string() + ": cannot write the replay's saved data");
        }
    }
}

InputRecording InputRecording::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw RecordingError(file.string() + ": cannot open the replay");
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    Reader r(file, std::move(bytes));
    // The size test comes first so that the comparison never reads past the end of a very short
    // file.
    if (r.Size() < sizeof(Magic) || std::memcmp(r.Bytes().data(), Magic, sizeof(Magic)) != 0) {
        r.Fail("not a Rollshot replay");
    }
    for (size_t i = 0; i < sizeof(Magic); ++i) {
        r.Byte();
    }
    uint16_t version = r.U16();
    // Tested before the checksum, so a file from another format is reported as such and not as
    // damaged.
    if (version != FormatVersion) {
        r.Fail("replay format " + std::to_string(version) + ", this build reads format " +
               std::to_string(FormatVersion));
    }
    // The checksum first: nothing read from a damaged file is trusted, not even its counts.
    constexpr size_t kChecksumSize = 8;
    // Magic, version and checksum make 14 bytes; a shorter file has no room for them, and the
    // subtraction below would wrap.
    bool whole = r.Size() >= sizeof(Magic) + 2 + kChecksumSize;
    if (whole) {
        Fnv1a64 sum;
        sum.Add(std::span(r.Bytes().data(), r.Size() - kChecksumSize));
        uint64_t stored = 0;
        for (size_t i = 0; i < kChecksumSize; ++i) {
            stored |= static_cast<uint64_t>(r.Bytes()[r.Size() - kChecksumSize + i]) << (8 * i);
        }
        whole = stored == sum.Value();
    }
    if (!whole) {
        r.Fail("damaged or cut short replay (its checksum does not match its content)");
    }
    InputRecording rec;
    rec.header.seed = r.U64();
    rec.header.contentHash = r.U64();
    uint64_t w = r.Varint();
    uint64_t h = r.Varint();
    uint64_t sceneLength = r.Varint();
    if (w > 1u << 16 || h > 1u << 16 || sceneLength > 1024) {
        r.Damaged("a header field out of range");
    }
    rec.header.screenWidth = static_cast<int>(w);
    rec.header.screenHeight = static_cast<int>(h);
    rec.header.scene = r.Text(sceneLength);
    uint64_t files = r.Varint();
    if (files > kMaxFiles) {
        r.Damaged("too many files");
    }
    for (uint64_t i = 0; i < files; ++i) {
        RecordedFile& f = rec.header.files.emplace_back();
        f.path = r.Text(r.Varint());
        if (!SafeRelativePath(f.path)) {
            r.Damaged("a file path that leaves its folder");
        }
        f.bytes = r.Text(r.Varint());
    }
    float delta = 0;
    // Turns the records back into frames until the end record. A Delta record makes no frame
    // itself but sets the delta of the frames after it, until the next one.
    for (;;) {
        uint64_t tag = r.Varint();
        auto record = static_cast<Record>(tag & 3);
        uint64_t n = tag >> 2;
        if (record == Record::End) {
            break;
        }
        if (record == Record::Delta) {
            delta = r.Float();
            continue;
        }
        // Checked before the frames are made, so an absurd run length fails here and not in the
        // allocation. The sum cannot wrap: n has at most 62 bits and the frames so far stay within
        // kMaxFrames.
        if (rec.frames.size() + (record == Record::Empty ? n : 1) > kMaxFrames) {
            r.Damaged("too many frames");
        }
        if (record == Record::Empty) {
            rec.frames.resize(rec.frames.size() + n, RecordedFrame{delta, {}});
            continue;
        }
        // A frame without input is written as part of an Empty run, so a Changes record with a
        // count of zero is taken as damage.
        RecordedFrame& frame = rec.frames.emplace_back();
        frame.delta = delta;
        // Every change takes at least a byte.
        if (n == 0 || n > r.Size() - r.At()) {
            r.Damaged("a frame's change count out of range");
        }
        for (uint64_t i = 0; i < n; ++i) {
            frame.changes.push_back(ReadChange(r));
        }
    }
    uint64_t frameCount = r.Varint();
    uint8_t hasCheck = r.Byte();
    if (hasCheck > 1) {
        r.Damaged("a bad end record");
    }
    if (hasCheck) {
        rec.endCheck = r.U64();
    }
    r.U64();  // the checksum, checked above
    if (r.At() != r.Size()) {
        r.Fail("damaged replay (bytes after its end record)");
    }
    // The writer counts frames as they are added, so this catches records that do not add up to
    // the run it saw.
    if (frameCount != rec.frames.size()) {
        r.Damaged("the frame count does not match the frames");
    }
    return rec;
}

// Goes through the same writer as a live recording, so the format has a single encoder.
void InputRecording::Write(const std::filesystem::path& file) const {
    InputRecordingWriter writer(file, header);
    for (const RecordedFrame& frame : frames) {
        writer.AddFrame(frame.delta, frame.changes);
    }
    writer.Finish(endCheck);
}

// The stream opens the path from _file, as the parameter has been moved from by then; this relies
// on _file being declared before _out. The header is flushed at once, so it reaches the file
// before the first frame.
InputRecordingWriter::InputRecordingWriter(std::filesystem::path file,
                                           const RecordingHeader& header)
    : _file(std::move(file)), _out(_file, std::ios::binary | std::ios::trunc) {
    if (!_out) {
        throw RecordingError(_file.string() + ": cannot write the replay");
    }
    std::vector<uint8_t> bytes;
    PutHeader(bytes, header);
    Put(bytes);
    _out.flush();
}

InputRecordingWriter::~InputRecordingWriter() {
    if (!_finished && _out.is_open()) {
        // Left as it is: a file without its end record reads as cut short, not as a whole run.
        _out.flush();
    }
}

// Adds to the checksum exactly what it writes, so everything the checksum covers must go through
// here. A failed write is not reported at this point; the stream keeps its failed state and Finish
// throws.
void InputRecordingWriter::Put(std::span<const uint8_t> bytes) {
    _checksum.Add(bytes);
    _out.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Writes the pending frames without input as one record: 12 of them give the single byte 48. It
// uses _bytes as scratch space, so callers must call it before they start filling that buffer.
void InputRecordingWriter::FlushEmpty() {
    if (_emptyRun > 0) {
        _bytes.clear();
        PutVarint(_bytes, (_emptyRun << 2) | static_cast<uint64_t>(Record::Empty));
        Put(_bytes);
        _emptyRun = 0;
    }
}

void InputRecordingWriter::AddFrame(float delta, std::span<const InputChange> changes) {
    if (_finished) {
        return;
    }
    // Compares bits, not values, so that a replay gets the identical float: 0 and -0 count as
    // different, and a NaN equals itself instead of causing a new record each frame.
    if (!_delta || std::bit_cast<uint32_t>(*_delta) != std::bit_cast<uint32_t>(delta)) {
        // The waiting empty frames ran with the old delta, so they have to be written before the
        // new one.
        FlushEmpty();
        _bytes.clear();
        PutVarint(_bytes, static_cast<uint64_t>(Record::Delta));
        PutFloat(_bytes, delta);
        Put(_bytes);
        _delta = delta;
    }
    ++_frames;
    if (changes.empty()) {
        ++_emptyRun;
    } else {
        FlushEmpty();
        _bytes.clear();
        PutVarint(_bytes, (changes.size() << 2) | static_cast<uint64_t>(Record::Changes));
        for (const InputChange& c : changes) {
            PutChange(_bytes, c);
        }
        Put(_bytes);
    }
    // Ends the current empty run as well, since frames still being counted are not in the file
    // yet. 90 idle frames from the start of a run therefore become three records of 30.
    if (_frames % kFlushEvery == 0) {
        FlushEmpty();
        _out.flush();
    }
}

void InputRecordingWriter::Finish(std::optional<uint64_t> endCheck) {
    if (_finished) {
        return;
    }
    // Pending empty frames must precede the end record, or the frames in the file would fall short
    // of the count written below.
    FlushEmpty();
    _bytes.clear();
    PutVarint(_bytes, static_cast<uint64_t>(Record::End));
    PutVarint(_bytes, static_cast<uint64_t>(_frames));
    _bytes.push_back(endCheck ? 1 : 0);
    if (endCheck) {
        PutU64(_bytes, *endCheck);
    }
    Put(_bytes);
    _bytes.clear();
    // Taken after the end record has gone through Put, so it covers that too. The checksum is
    // written directly because it cannot cover itself.
    PutU64(_bytes, _checksum.Value());
    _out.write(reinterpret_cast<const char*>(_bytes.data()),
               static_cast<std::streamsize>(_bytes.size()));
    // Closing writes out what is still buffered, so the stream is tested only afterwards. The flag
    // is set before the throw, so a later Finish or AddFrame does nothing.
    _out.close();
    _finished = true;
    if (_out.fail()) {
        throw RecordingError(_file.string() + ": cannot write the replay");
    }
}

RecordingPlatform::RecordingPlatform(std::unique_ptr<Platform> inner,
                                     std::unique_ptr<InputRecordingWriter> writer)
    : _inner(std::move(inner)), _writer(std::move(writer)) {}

// The runtime that owns this platform destroys its services (the input among them) first, so
// the input's hooks into this platform never outlive it; it is not touched here.
RecordingPlatform::~RecordingPlatform() = default;

double RecordingPlatform::BeginFrame(const TimeState& time) {
    double real = _inner->BeginFrame(time);
    // The engine is given the delta rounded to float, the very value that is recorded. Passing on
    // the unrounded double would let the live run drift from its replay.
    _delta = static_cast<float>(real);
    return _delta;
}

void RecordingPlatform::PollInput(Runtime& engine) {
    // Hooks in at the first poll, when the engine is there to ask for its input service. The
    // writer is looked up at each delivery because SetWriter may supply it later; frames delivered
    // before that are not recorded.
    if (!_input) {
        _input = &engine.Service<Input>();
        _input->SetObserver([this](std::span<const InputChange> changes) {
            if (_writer) {
                _writer->AddFrame(_delta, changes);
            }
        });
    }
    _inner->PollInput(engine);
}

ReplayPlatform::ReplayPlatform(std::unique_ptr<Platform> inner, InputRecording recording)
    : _inner(std::move(inner)), _recording(std::move(recording)) {}

ReplayPlatform::~ReplayPlatform() = default;

double ReplayPlatform::BeginFrame(const TimeState& time) {
    // Called so the real platform keeps its pacing; the delta it measured is dropped in favour of
    // the recorded one.
    _inner->BeginFrame(time);
    if (_next >= _recording.frames.size()) {
        return 0;
    }
    // On the first frame _frame becomes 0 and _next 1. _frame being below _next means this frame's
    // input has not been delivered yet.
    _frame = _next++;
    return _recording.frames[_frame].delta;
}

void ReplayPlatform::PollInput(Runtime& engine) {
    if (!_input) {
        _input = &engine.Service<Input>();
        _input->SetSource([this](std::vector<InputChange>& out) {
            // One delivery per frame: a second dispatch in the same frame gets nothing.
            if (_frame < _next && _frame < _recording.frames.size()) {
                // Copied, not moved out, so the recording stays complete for callers of
                // Recording().
                const auto& changes = _recording.frames[_frame].changes;
                out.insert(out.end(), changes.begin(), changes.end());
                _frame = _next;
            }
        });
    }
    // The real platform is still polled, but whatever it feeds to the input is dropped while the
    // source is set.
    _inner->PollInput(engine);
}

}  // namespace Engine

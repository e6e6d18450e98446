#pragma once
#include "engine/render/PngFile.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace stagekit {

// Decodes a PNG file into RGBA8; nothing when the file is missing, is not a
// readable PNG or claims a size no picture of ours could have.
std::optional<RgbaImage> decodePngFile(const std::string& path);

// Decodes picture files on a worker thread, so a screen can have the pixels of
// what it shows later ready before the frame that first draws them.
//
// Contract:
// - Every call is made from the game thread; only the decoding runs on the
//   worker. The worker touches nothing but this object and the files, and
//   never logs, so what a scripted run prints and draws does not depend on
//   how fast it runs.
// - A key is decoded at most once per request: take() of a picture still
//   queued decodes it here (and the worker skips it), take() of one the worker
//   is decoding waits for that decode.
// - The worker starts with the first request and ends when nothing is left to
//   decode, so an idle game holds no thread. The destructor lets the decode
//   under way finish, drops the rest and joins.
// - Where the system refuses the thread (a process limit), the decoder says so
//   once and keeps the pictures queued: take() decodes each on the game thread,
//   so every picture is still shown, only its first frame costs the decode.
//   The next request tries a worker again.
class ImageDecoder {
public:
    // Starts the worker's thread; throws std::system_error where the system refuses one.
    using ThreadStart = std::function<std::jthread(std::function<void(std::stop_token)>)>;

    ImageDecoder() = default;
    ~ImageDecoder();
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    // Queues the file under `key`; a key already queued, under way or decoded is left as it is.
    void request(const std::string& key, const std::string& path);
    // The picture of `key`, which leaves the decoder. Nothing when `key` is not
    // held (never requested, taken or dropped) or its file would not decode.
    std::optional<RgbaImage> take(const std::string& key);
    // Forgets `key`: a queued one is not decoded, a decoded one's pixels are freed,
    // one under way is thrown away when it finishes.
    void drop(const std::string& key);
    void dropAll();

    bool holds(const std::string& key) const;
    // Keys held whose pixels are ready.
    std::vector<std::string> decodedKeys() const;
    // Decodes run so far, on the worker or in take().
    std::size_t decodeCount() const;
    // Returns once the worker has nothing queued or under way (at once where it could not start).
    void waitUntilIdle();
    // How the worker is started (tests refuse it); a plain std::jthread unless set.
    void setThreadStart(ThreadStart start);

private:
    enum class State { Queued, Decoding, Decoded };
    struct Job {
        std::string path;
        std::uint64_t ticket = 0;  // tells a job from a later one under the same key
        State state = State::Queued;
        std::optional<RgbaImage> image;
    };

    void work(const std::stop_token& stop);
    // False where the thread was refused.
    bool startWorker();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::unordered_map<std::string, Job> jobs_;
    std::deque<std::pair<std::string, std::uint64_t>> queue_;
    std::uint64_t nextTicket_ = 1;
    std::size_t decodes_ = 0;
    bool working_ = false;
    bool refusalSaid_ = false;
    ThreadStart start_ = [](std::function<void(std::stop_token)> body) { return std::jthread(std::move(body)); };
    // Last, so it is joined before anything it uses goes away.
    std::jthread worker_;
};

} // namespace stagekit

/*
 * Decodes PNG files ahead of need: request() files a job and a queue entry, one worker turns
 * queued jobs into pixels, and take() removes the result. One mutex guards the jobs, the queue and
 * the flags, and it is released while a file is being decoded. A queue entry can outlive its job,
 * so each carries a ticket that must match the job's before the worker acts on it.
 */
#include "engine/render/ImageDecoder.h"

#include "engine/base/Log.h"

#include <system_error>

namespace stagekit {

std::optional<RgbaImage> decodePngFile(const std::string& path) {
    RgbaImage image;
    std::string error;
    // The reason for a failure is discarded here; the caller learns only that there is no picture.
    if (!readPng(path, image, error)) return std::nullopt;
    return image;
}

ImageDecoder::~ImageDecoder() {
    {
        // With the queue emptied, the worker has nothing further to start after its current
        // decode. The lock is released before the join, because the worker needs it to finish.
        std::lock_guard lock(mutex_);
        queue_.clear();
        jobs_.clear();
    }
    worker_.request_stop();
    if (worker_.joinable()) worker_.join();
}

void ImageDecoder::request(const std::string& key, const std::string& path) {
    bool sayRefusal = false;
    {
        std::lock_guard lock(mutex_);
        if (jobs_.contains(key)) return;
        const std::uint64_t ticket = nextTicket_++;
        jobs_.emplace(key, Job{path, ticket, State::Queued, std::nullopt});
        queue_.emplace_back(key, ticket);
        // A running worker needs no start: it clears working_ under this same lock, once the queue
        // is empty, so it will still see the new entry.
        if (!working_ && !startWorker()) sayRefusal = !std::exchange(refusalSaid_, true);
        changed_.notify_all();
    }
    if (sayRefusal) log("no thread to decode pictures ahead; each is decoded when first drawn");
}

void ImageDecoder::setThreadStart(ThreadStart start) {
    std::lock_guard lock(mutex_);
    start_ = std::move(start);
}

// Called with the lock held. A worker that ran dry has already let go of the
// lock for good, so joining it here cannot wait on us; a new one waits for the
// lock before it reads the queue.
bool ImageDecoder::startWorker() {
    if (worker_.joinable()) worker_.join();
    try {
        worker_ = start_([this](std::stop_token stop) { work(stop); });
    } catch (const std::system_error&) {
        return false;
    }
    working_ = true;
    return true;
}

void ImageDecoder::work(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested() && !queue_.empty()) {
        // Copied, since pop_front() destroys the entry. After a request, a take and a new request
        // of one key, the queue may hold tickets 1 and 2 while the job has 2, so the first entry
        // is skipped.
        const auto [key, ticket] = queue_.front();
        queue_.pop_front();
        auto it = jobs_.find(key);
        // Taken, dropped or asked for again since it was queued.
        if (it == jobs_.end() || it->second.ticket != ticket || it->second.state != State::Queued) continue;
        it->second.state = State::Decoding;
        const std::string path = it->second.path;
        lock.unlock();
        std::optional<RgbaImage> image = decodePngFile(path);
        lock.lock();
        ++decodes_;
        // Looked up afresh, because the job may have been dropped or requested again while the
        // lock was free.
        it = jobs_.find(key);
        if (it != jobs_.end() && it->second.ticket == ticket) {
            it->second.state = State::Decoded;
            it->second.image = std::move(image);
        }
        changed_.notify_all();
    }
    working_ = false;
    changed_.notify_all();
}

std::optional<RgbaImage> ImageDecoder::take(const std::string& key) {
    std::unique_lock lock(mutex_);
    auto it = jobs_.find(key);
    if (it == jobs_.end()) return std::nullopt;
    if (it->second.state == State::Queued) {
        // Not started yet: decoding it here costs no more than waiting would.
        const std::string path = it->second.path;
        jobs_.erase(it);
        ++decodes_;
        lock.unlock();
        return decodePngFile(path);
    }
    const std::uint64_t ticket = it->second.ticket;
    changed_.wait(lock, [&] {
        auto j = jobs_.find(key);
        return j == jobs_.end() || j->second.ticket != ticket || j->second.state != State::Decoding;
    });
    it = jobs_.find(key);
    if (it == jobs_.end() || it->second.ticket != ticket) return std::nullopt;
    // Empty when the decode failed; the key is gone either way, so a later request() decodes the
    // file again.
    return std::move(jobs_.extract(it).mapped().image);
}

void ImageDecoder::drop(const std::string& key) {
    std::lock_guard lock(mutex_);
    jobs_.erase(key);
}

void ImageDecoder::dropAll() {
    std::lock_guard lock(mutex_);
    // A decode under way finds no job with its ticket when it returns, and its pixels are
    // discarded.
    jobs_.clear();
    queue_.clear();
}

bool ImageDecoder::holds(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return jobs_.contains(key);
}

std::vector<std::string> ImageDecoder::decodedKeys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    for (const auto& [key, job] : jobs_)
        if (job.state == State::Decoded) keys.push_back(key);
    return keys;
}

std::size_t ImageDecoder::decodeCount() const {
    std::lock_guard lock(mutex_);
    return decodes_;
}

void ImageDecoder::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !working_; });
}

} // namespace stagekit

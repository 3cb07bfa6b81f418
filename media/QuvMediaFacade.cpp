#include "core/Quv.h"

#include "core/EventIds.h"
#include "core/FiniteArguments.h"
#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"
#include "core/QuvFuncUpdater.h"
#include "core/QuvGlobalState.h"
#include "core/QuvYieldManager.h"
#include "effects/textures/QuvTexture.h"
#include "media/QuvAudio.h"
#include "media/QuvSound3DManager.h"
#include "media/QuvVideoTex.h"

#include <osg/Notify>
#include <osgDB/FileUtils>

namespace {

QuvIDTable<QuvAudio>& players() { return QuvEngineState::get().context().media; }

template <typename Work>
void withPlayer(int id, Work work)
{
    if (QuvAudio* player = players().get(id))
        work(*player);
}

template <typename Result, typename Work>
Result askPlayer(int id, Result fallback, Work work)
{
    QuvAudio* player = players().get(id);
    return player ? work(*player) : fallback;
}

QuvVideoTex* videoOf(int id)
{
    QuvAudio* player = players().get(id);
    return player && player->isVideo() ? static_cast<QuvVideoTex*>(player) : nullptr;
}

// A data-path file, else the name as given (URLs reach the graph unchanged).
std::string mediaPath(const char* file)
{
    const std::string found = osgDB::findDataFile(file);
    return found.empty() ? std::string(file) : found;
}

} // namespace

// The first 3D sound host, player or video texture registers the media step;
// it is kept for the life of the engine.
void Quv::ensureMediaTask()
{
    QuvFuncUpdater::ensureTask(*this, QuvEngineState::get().mediaTask, &Quv::Media_Update, 50);
}

void Quv::Media_Update(const quv::Event& event)
{
    if (QuvSound3DManager* sounds = QuvSound3DManager::find())
        sounds->update(event);
    QuvVideoTex::updateAll();
}

bool Quv::Media_Remove(int id) { return quvRemoveFromTable(*this, players(), id); }

// Only the opening of the new player, which waits for its thread, runs
// unlocked for other script threads.
int Quv::AddAudio(const char* file, int device)
{
    if (!file)
        return -1;
    osg::ref_ptr<QuvAudio> player = new QuvAudio;
    const std::string path = mediaPath(file);
    bool opened = false;
    {
        QuvYieldScope yield;
        opened = player->open(path, device);
    }
    if (!opened)
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to load audio: '" << file << "'" << std::endl;
        return -1;
    }
    QuvGlobalState::get().addCapturedResource(path);
    player->setFilename(file);
    ensureMediaTask();
    ResourceContext_AddResource(player.get());
    return players().addObject(player.get());
}

int Quv::AddVideoTex(const char* file, int type, int device)
{
    if (!file)
        return -1;
    osg::ref_ptr<QuvVideoTex> video = new QuvVideoTex;
    const std::string path = mediaPath(file);
    bool opened = false;
    {
        QuvYieldScope yield;
        opened = video->open(path, type, device);
    }
    if (!opened)
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to load video: '" << file << "'" << std::endl;
        return -1;
    }
    video->getTexture()->SetFilename(file);
    QuvGlobalState::get().addCapturedResource(path);
    video->setFilename(file);
    ensureMediaTask();
    ResourceContext_AddResource(video.get());
    return players().addObject(video.get());
}

void Quv::Media_Play(int id) { withPlayer(id, [](QuvAudio& p) { p.play(); }); }
void Quv::Media_Stop(int id) { withPlayer(id, [](QuvAudio& p) { p.stop(); }); }
void Quv::Media_Pause(int id) { withPlayer(id, [](QuvAudio& p) { p.pause(); }); }
void Quv::Media_SetLoop(int id, int loop) { withPlayer(id, [loop](QuvAudio& p) { p.setLoop(loop); }); }

void Quv::Media_SetVolume(int id, double volume)
{
    withPlayer(id, [volume](QuvAudio& p) { p.post(QuvAudio::VolumeRequest, 0, volume); });
}

void Quv::Media_SetBalance(int id, float balance)
{
    withPlayer(id, [balance](QuvAudio& p) { p.post(QuvAudio::BalanceRequest, 0, balance); });
}

void Quv::Media_SetTime(int id, double time)
{
    if (!quv::acceptFinite("Media_SetTime", {time}))
        return;
    withPlayer(id, [time](QuvAudio& p) { p.post(QuvAudio::SeekRequest, 0, time); });
}

void Quv::Media_SetFrame(int id, int frame)
{
    withPlayer(id, [frame](QuvAudio& p) {
        p.post(QuvAudio::FrameRequest, static_cast<quv::win::WPARAM>(frame), 0.0);
    });
}

void Quv::Media_SetRate(int id, double rate)
{
    withPlayer(id, [rate](QuvAudio& p) { p.post(QuvAudio::RateRequest, 0, rate); });
}

void Quv::Media_SetStopTime(int id, double time)
{
    if (!quv::acceptFinite("Media_SetStopTime", {time}))
        return;
    withPlayer(id, [time](QuvAudio& p) { p.post(QuvAudio::StopTimeRequest, 0, time); });
}

double Quv::Media_GetTime(int id) { return askPlayer(id, 0.0, [](QuvAudio& p) { return p.getTime(); }); }
double Quv::Media_GetDuration(int id) { return askPlayer(id, 0.0, [](QuvAudio& p) { return p.getDuration(); }); }
int Quv::Media_GetFrame(int id) { return askPlayer(id, 0, [](QuvAudio& p) { return p.getFrame(); }); }
int Quv::Media_GetFrameCount(int id) { return askPlayer(id, 0, [](QuvAudio& p) { return p.getFrameCount(); }); }
int Quv::Media_GetState(int id) { return askPlayer(id, 0, [](QuvAudio& p) { return p.getState(); }); }

const char* Quv::Media_GetFilename(int id)
{
    return askPlayer(id, static_cast<const char*>(nullptr), [](QuvAudio& p) { return p.getFilename(); });
}

void Quv::Video_SetLiveUpdate(int id, int mode)
{
    if (QuvVideoTex* video = videoOf(id))
        video->setLiveUpdate(mode);
}

void Quv::Video_UpdateImage(int id)
{
    if (QuvVideoTex* video = videoOf(id))
        video->updateImage();
}

QuvTexture* quvVideoTexture(int id)
{
    QuvVideoTex* video = videoOf(id);
    return video ? video->getTexture() : nullptr;
}

#include "cluster/QuvClusterFrameLog.h"

#include "core/Quv.h"
#include "platform/ipc/HeldProcess.h"

#include <list>

void QuvClusterFrameLog::open(const char* role, int clientIndex)
{
    close();
    std::string path = Quv::instance()->Option_Get("quv.cluster.frame_log", "");
    if (path.empty())
        return;
    const std::string pid = std::to_string(quv::ipc::currentProcessId());
    for (std::size_t at = path.find("%p"); at != std::string::npos; at = path.find("%p", at + pid.size()))
        path.replace(at, 2, pid);
    _file = std::fopen(path.c_str(), "we");
    if (_file)
        std::fprintf(_file, "%s %d %s\n", role, clientIndex, pid.c_str());
}

void QuvClusterFrameLog::close()
{
    if (_file)
        std::fclose(_file);
    _file = nullptr;
}

void QuvClusterFrameLog::writeFrame()
{
    if (!_file)
        return;
    Quv& quv = *Quv::instance();
    std::fprintf(_file, "%d %.17g", quv.Frame_GetNumber(), quv.Frame_GetTimeStamp());
    std::list<int> ids;
    quv.Object_GetNodes(ids);
    ids.sort();
    for (int id : ids)
    {
        float matrix[16];
        quv.Node_GetMatrix(id, matrix, 4, "");
        std::fprintf(_file, " %d", id);
        for (float value : matrix)
            std::fprintf(_file, " %.9g", value);
    }
    std::fputc('\n', _file);
    std::fflush(_file);
}

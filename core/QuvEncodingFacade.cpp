#include "core/Quv.h"

#include "core/QuvGlobalState.h"
#include "platform/StringUtils.h"

#include <osg/Notify>

#include <fstream>

void Quv::Encoding_Set(int encoding)
{
    if (encoding == 1 || encoding == 2)
        QuvGlobalState::get().textEncoding = encoding;
}

int Quv::Encoding_Get() { return QuvGlobalState::get().textEncoding; }

void Quv::Encoding_SetFromText(const char* text)
{
    if (!text)
        return;
    if (quv::hasByteOrderMark(text))
    {
        QuvGlobalState::get().textEncoding = 2;
        osg::notify(osg::INFO) << "** INFO: Setting default encoding to UTF8" << std::endl;
    }
    else
    {
        QuvGlobalState::get().textEncoding = 1;
        osg::notify(osg::INFO) << "** INFO: Setting default encoding to ASCII" << std::endl;
    }
}

void Quv::Encoding_SetFromFile(const char* fileName)
{
    if (!fileName)
        return;
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        return;
    char head[4] = {0, 0, 0, 0};
    file.read(head, 3);
    if (file.gcount() < 3)
        return;
    // The file must be longer than two bytes; three read bytes prove it.
    Encoding_SetFromText(head);
}

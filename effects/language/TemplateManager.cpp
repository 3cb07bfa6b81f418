#include "effects/language/TemplateManager.h"

#include "effects/language/Lexer.h"

namespace quv {

void TemplateManager::load(std::istream& stream)
{
    Block root;
    parseBlocks(stream, "<code>", root);
    for (const Block& child : root.children)
    {
        if (child.name == "Template")
        {
            osg::ref_ptr<Template> found = Template::fromBlock(child);
            if (found)
                templates[found->name] = found;
        }
        else if (child.name == "TemplateData")
        {
            osg::ref_ptr<TemplateData> found = TemplateData::fromBlock(child);
            if (found)
                data[found->name] = found;
        }
    }
}

Template* TemplateManager::getTemplate(const std::string& name) const
{
    const auto found = templates.find(name);
    return found == templates.end() ? nullptr : found->second.get();
}

TemplateData* TemplateManager::getTemplateData(const std::string& name) const
{
    const auto found = data.find(name);
    return found == data.end() ? nullptr : found->second.get();
}

} // namespace quv

#pragma once
// quv::TemplateManager: the templates and data sets of one template file, by
// name. A template file is a text in the block description language whose
// top-level "Template" and "TemplateData" blocks are read (a later block of
// one name replaces an earlier one); everything else in it is passed over.
// Templates that hold whole effect texts wrap each one in "BEGIN_DATA" ...
// "END_DATA", since the effect's own unit sections end in "END" lines.
// Counted with quv::Referenced's count; read-only once loaded.

#include "core/Referenced.h"
#include "effects/language/Template.h"

#include <osg/ref_ptr>

#include <iosfwd>
#include <map>
#include <string>

namespace quv {

class TemplateManager : public Referenced
{
public:
    // Reads one template file from the stream (warnings name the source "<code>").
    void load(std::istream& stream);

    // The template of exactly that name; null when the file holds none. No reference is added.
    Template* getTemplate(const std::string& name) const;
    // The data set of exactly that name; null when the file holds none. No reference is added.
    TemplateData* getTemplateData(const std::string& name) const;

    std::map<std::string, osg::ref_ptr<TemplateData>> data;
    std::map<std::string, osg::ref_ptr<Template>> templates;

protected:
    ~TemplateManager() override = default;
};

} // namespace quv

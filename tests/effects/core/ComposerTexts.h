#pragma once
// The composer and effect texts the composition tests share: a composer with
// one FinalColor placeholder and the Lighting mode, and an effect that paints
// green through a uniform.

namespace quvtest {

inline const char* const kTestComposer = "Composer Test {\n"
                                         "DefineMode Lighting\n"
                                         "Vertex {\nBEGIN\nvoid main() { gl_Position = ftransform(); }\nEND\n}\n"
                                         "Fragment {\nBEGIN\nvoid main() {\nvec4 c = vec4(1.0);\n<FinalColor>\n"
                                         "gl_FragColor = c;\n}\nEND\n}\n"
                                         "}\n";

inline const char* const kGreenEffect = "Effect Green {\nFloat Amt { value 1.0 }\nShader {\n"
                                        "BEGIN FinalColor\nc.rgb = vec3(0.0, Amt, 0.0);\nEND\n}\n}\n";

} // namespace quvtest

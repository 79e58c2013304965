#pragma once
// Where a form's controls stand, written for checks from outside the
// process: when the environment variable ZARBEL_DUMP_LAYOUT names a file,
// each time a form has come up (testing::LayoutRecord gives the text).

namespace vcl {

class TForm;

void RecordLayoutWhenAsked(TForm* form);

}  // namespace vcl

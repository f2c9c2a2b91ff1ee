! Writes R1.QIU, an unformatted interface file, into the directory named by the first argument:
! the record size, a node, a date of two lines, a matrix of 3000 values in records of at most
! 1024 values, a load record with continuation records, and the end.
program r1_qiu
  implicit none
  character(len=256) :: dir
  character(len=72) :: line(2)
  real :: a(3000), b(11)
  integer :: i
  call get_command_argument(1, dir)
  a(1) = 3000.0
  a(2) = 1.0
  do i = 3, 3000
    a(i) = real(i) * 0.125 - 37.5
  end do
  b = [11.0, 1.0, 0.0, 0.0, 0.0, 7.0, 2.5, -3.25, 1.0e-3, 4.0e5, -0.0625]
  line(1) = 'FIRST DATE LINE OF THE UNFORMATTED FILE'
  line(2) = 'SECOND DATE LINE, SEVENTY-TWO CHARACTERS WIDE ......................END'
  open(10, file=trim(dir)//'/R1.QIU', form='unformatted', status='replace')
  write(10) 'IRECSIZE', 2.0, 1024.0, 0.0, 0.0
  write(10) 'GNODE   ', 17.0, 3.0, 6.0, 123456.0
  write(10) 'DATE    ', 1.0, 0.0, 2.0, 72.0
  write(10) line(1)
  write(10) line(2)
  write(10) 'AMATRIX ', a(1:4)
  write(10) a(5:1028)
  write(10) a(1029:2052)
  write(10) a(2053:3000)
  write(10) 'BELOAD1 ', b(2:5)
  write(10) '        ', b(6:9)
  write(10) '        ', b(10:11), 0.0, 0.0
  write(10) 'IEND    ', 0.0, 0.0, 0.0, 0.0
  close(10)
end program r1_qiu
